/*
 * Drives the file selector through its channel with a real GTK dialog. Each test starts a call
 * without waiting for it, finds the dialog that appears, inspects or fills it, and sends the
 * response a user's click would send. Only then can the pending task complete, so waiting for it
 * any earlier would block the test.
 */
#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <string>

#include "tests/plugins/plugin_fixture.h"

namespace plugin_tests {
namespace {

using nlohmann::json;

// The dialog the native chooser fell back to (no portal in the test session).
GtkFileChooserDialog* openDialog() {
  GtkFileChooserDialog* found = nullptr;
  // The window list is read afresh on each pass, because the dialog appears only while the main
  // loop runs. Only a mapped dialog counts, so one that is still being built is passed over.
  engine::iterateUntil([&] {
    GList* tops = gtk_window_list_toplevels();
    for (GList* l = tops; l; l = l->next) {
      if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) {
        found = GTK_FILE_CHOOSER_DIALOG(l->data);
      }
    }
    // Frees the list alone; the windows in it still belong to GTK.
    g_list_free(tops);
    return found != nullptr;
  });
  return found;
}

std::string scratchDir() {
  const char* t = g_getenv("QH_TEST_TMP");
  std::string dir = std::string(t ? t : g_get_tmp_dir()) + "/chooser";
  g_mkdir_with_parents(dir.c_str(), 0700);
  return dir;
}

TEST(FileSelector, OpenOffersTheRequestedFiltersAndReturnsTheChosenFiles) {
  PluginView view;
  std::string dir = scratchDir();
  std::string photo = dir + "/hen.PNG";
  // The file must exist, since the chooser can only select what it finds in the folder.
  g_file_set_contents(photo.c_str(), "x", 1, nullptr);

  auto task = engine::MethodChannel(FILE_SELECTOR_CHANNEL)
                  .invoke("open", {{"multiple", true},
                                   {"initialDirectory", dir},
                                   {"acceptedTypeGroups",
                                    {{{"label", "Images"}, {"extensions", {"png", "jpg"}}},
                                     {{"label", "PDF"}, {"mimeTypes", {"application/pdf"}}}}}});
  GtkFileChooserDialog* dialog = openDialog();
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  EXPECT_TRUE(gtk_file_chooser_get_select_multiple(chooser));
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  ASSERT_EQ(g_slist_length(filters), 2u);
  EXPECT_STREQ(gtk_file_filter_get_name(GTK_FILE_FILTER(filters->data)), "Images");
  EXPECT_STREQ(gtk_file_filter_get_name(GTK_FILE_FILTER(filters->next->data)), "PDF");
  // The extension matches in any letter case.
  GtkFileFilterInfo info = {};
  // GTK reads only the fields named in contains, so the filter is judged by display name alone.
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = "hen.PNG";
  EXPECT_TRUE(gtk_file_filter_filter(GTK_FILE_FILTER(filters->data), &info));
  info.display_name = "hen.gif";
  EXPECT_FALSE(gtk_file_filter_filter(GTK_FILE_FILTER(filters->data), &info));
  g_slist_free(filters);

  gtk_file_chooser_select_filename(chooser, photo.c_str());
  // The chooser loads its folder in the background, so the selection shows up later. Accepting
  // before that could return no file.
  engine::iterateUntil([&] {
    GSList* sel = gtk_file_chooser_get_filenames(chooser);
    bool any = sel != nullptr;
    g_slist_free_full(sel, g_free);
    return any;
  });
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  EXPECT_EQ(engine::runUntilComplete(task), json::array({photo}));
}

TEST(FileSelector, SaveSuggestsTheNameAndCancelAnswersNull) {
  PluginView view;
  std::string dir = scratchDir();
  auto task = engine::MethodChannel(FILE_SELECTOR_CHANNEL)
                  .invoke("save", {{"suggestedName", "export.json"}, {"initialDirectory", dir}});
  GtkFileChooserDialog* dialog = openDialog();
  // The name is a copy that the caller frees.
  gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
  EXPECT_STREQ(name, "export.json");
  g_free(name);
  // One dialog at a time.
  EXPECT_EQ(errorCode(FILE_SELECTOR_CHANNEL, "directory"), "already_active");
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  EXPECT_EQ(engine::runUntilComplete(task), nullptr);
}

}  // namespace
}  // namespace plugin_tests
