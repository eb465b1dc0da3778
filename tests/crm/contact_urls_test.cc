/*
 * Checks the links built from a contact's phone or email: tel, sms, mailto and click-to-chat. Each
 * helper is tested alone first, then through the function that picks a link by activity type. An
 * empty optional means that no link can be made. The click-to-chat address is global
 * configuration, so tests that need one hold a ClickToChat object while they run.
 */
#include <gtest/gtest.h>

#include "core/config/app_config.h"
#include "features/crm_leads/presentation/utils/contact_urls.h"
#include "tests/crm/click_to_chat_scope.h"

namespace hub::crm_leads {
namespace {

using Opt = std::optional<std::string>;

using testing::ClickToChat;

// Spaces, plus signs, brackets and dashes are dropped and leading zeros kept, so "(0999) 12" gives
// "099912". Input without a digit gives no value, not an empty string.
TEST(ContactUrls, PhonesGiveTheirDigitsOrNothing) {
  const std::pair<Opt, Opt> digits[] = {
      {"+265 999-123 456", "265999123456"}, {"(0999) 12", "099912"}, {"   ", std::nullopt}, {"abc", std::nullopt},
      {std::nullopt, std::nullopt},         {"", std::nullopt},
  };
  for (const auto& [phone, want] : digits) EXPECT_EQ(digitsOnlyPhone(phone), want) << phone.value_or("<none>");
  EXPECT_EQ(telUrl("0999 123"), "tel:0999123");
  EXPECT_EQ(telUrl("abc"), std::nullopt);
}

TEST(ContactUrls, ClickToChatPathHoldsDigitsAndTheTextIsAComponent) {
  ClickToChat chat("https://chat.example.mw");
  // The text is percent-encoded: the space becomes %20, & becomes %26 and % becomes %25, while !
  // stays.
  EXPECT_EQ(whatsAppUrl("+265 999", "Hi & 50% off!"), "https://chat.example.mw/265999?text=Hi%20%26%2050%25%20off!");
  EXPECT_EQ(whatsAppUrl("0999", ""), "https://chat.example.mw/0999");
  EXPECT_EQ(whatsAppUrl("0999"), "https://chat.example.mw/0999");
  EXPECT_EQ(whatsAppUrl("no digits"), std::nullopt);
}

TEST(ContactUrls, ClickToChatNeedsAnHttpsAddress) {
  for (const char* address : {"http://chat.example.mw/", "", "chat.example.mw", "https://", "https:///x",
                              "https://chat.example.mw/?phone=", "javascript:alert(1)//"}) {
    // Scoped to one round, so the previous address is back before the next one is set.
    ClickToChat chat(address);
    EXPECT_EQ(whatsAppUrl("0999", "Hi"), std::nullopt) << address;
    EXPECT_EQ(channelUrlForActivityType("whatsapp", "Hi", std::nullopt, "0999"), std::nullopt) << address;
  }
}

TEST(ContactUrls, MailtoEncodesTheAddressAsAPath) {
  const std::tuple<Opt, Opt, Opt> cases[] = {
      {" a@b.mw ", "Hello you", "mailto:a@b.mw?body=Hello+you"},
      {"a@b.mw", "", "mailto:a@b.mw"},
      {"a@b.mw?cc=x@y.mw", std::nullopt, "mailto:a@b.mw%3Fcc=x@y.mw"},
      {"a@b.mw#x", "a&b=c", "mailto:a@b.mw%23x?body=a%26b%3Dc"},
      {"  ", "Hi", std::nullopt},
      {std::nullopt, "Hi", std::nullopt},
  };
  for (const auto& [email, text, want] : cases) EXPECT_EQ(mailtoUrl(email, text), want) << email.value_or("<none>");
}

TEST(ContactUrls, EachActivityTypeOpensItsChannel) {
  // This address ends in a slash and the one further up does not; both give a single slash before
  // the digits.
  ClickToChat chat("https://chat.example.mw/");
  const std::tuple<std::string, std::string, Opt> cases[] = {
      {"call", "ignored", "tel:0999"},
      {"sms", "", "sms:0999"},
      {"sms", "Call me", "sms:0999?body=Call%20me"},
      {"whatsapp", "Hi", "https://chat.example.mw/0999?text=Hi"},
      {"email", "Hello you", "mailto:a@b.mw?body=Hello+you"},
      {"visit", "Hi", std::nullopt},
      {"note", "Hi", std::nullopt},
      {"marketplace_message", "Hi", std::nullopt},
  };
  for (const auto& [type, text, want] : cases)
    EXPECT_EQ(channelUrlForActivityType(type, text, "a@b.mw", "0999"), want) << type;
  // A phone without digits gives no link, and the email is not used in its place.
  EXPECT_EQ(channelUrlForActivityType("sms", "Hi", "a@b.mw", "abc"), std::nullopt);
}

}  // namespace
}  // namespace hub::crm_leads
