/*
 * Checks which addresses the URL launcher accepts, first by calling the scheme check directly and
 * then through the plugin's channel. The direct check answers with the lower-case scheme of an
 * accepted address and with an empty string for a refused one. Over the channel a refusal shows as
 * the code "refused" from launch but as a plain false from canLaunch.
 */
#include <gtest/gtest.h>

#include "tests/plugins/plugin_fixture.h"

namespace plugin_tests {
namespace {

TEST(UrlLauncher, AllowsOnlyWebMailPhoneAndTextAddresses) {
  // Case, percent-encoding (%61ttach) and control characters or blanks around a mailto parameter
  // name do not hide attach or attachment, yet attachment_note is a different name and passes.
  const std::pair<const char*, const char*> cases[] = {
      {"https://quorvel.example/help", "https"},
      {"HTTP://quorvel.example", "http"},
      {"mailto:support@quorvel.example", "mailto"},
      {"mailto:support@quorvel.example?subject=Eggs&body=Hello", "mailto"},
      {"mailto:support@quorvel.example?attachment_note=x", "mailto"},
      {"mailto:x@quorvel.example?attach=/home/me/.ssh/id_rsa", ""},
      {"mailto:x@quorvel.example?subject=a&Attachment=file:///etc/passwd", ""},
      {"MAILTO:x@quorvel.example?%61ttach=/etc/shadow", ""},
      {"mailto:x@quorvel.example?%09attach=/etc/passwd", ""},
      {"mailto:x@quorvel.example?subject=a&attachment%0D%0A=/etc/passwd", ""},
      {"mailto:x@quorvel.example?%20%0Battach%7F=/etc/passwd", ""},
      {"mailto:x@quorvel.example?+attach+=/etc/passwd", ""},
      {"mailto:x@quorvel.example?attach%00x=/etc/passwd", ""},
      {"tel:+265991234567", "tel"},
      {"sms:+265991234567", "sms"},
      {"javascript:alert(1)", ""},
      {"JavaScript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"data:text/html,<b>x</b>", ""},
      {"ftp://quorvel.example", ""},
      {"https://quorvel.example/a b", ""},  // not one well-formed URL
      {"no scheme at all", ""},
      {"", ""},
  };
  for (const auto& [url, scheme] : cases) {
    EXPECT_EQ(url_launcher_allowed_scheme(url), scheme) << url;
  }
}

TEST(UrlLauncher, RefusesScriptAndFileAddressesOverItsChannel) {
  PluginView view;
  for (const char* url : {"javascript:alert(document.cookie)", "file:///etc/passwd"}) {
    EXPECT_EQ(errorCode(URL_LAUNCHER_CHANNEL, "launch", {{"url", url}}), "refused") << url;
    EXPECT_EQ(call(URL_LAUNCHER_CHANNEL, "canLaunch", {{"url", url}}), false) << url;
  }
  // A url that is not a string is a malformed call, so it has a code of its own.
  EXPECT_EQ(errorCode(URL_LAUNCHER_CHANNEL, "launch", {{"url", 5}}), "invalid_argument");
}

}  // namespace
}  // namespace plugin_tests
