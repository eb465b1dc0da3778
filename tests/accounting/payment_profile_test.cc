// The payment profile: reading what is stored, writing it, the method keys
// and the instructions an invoice carries.

#include <gtest/gtest.h>

#include "features/invoicing/domain/payment_profile.h"

namespace hub::invoicing {
namespace {

using nlohmann::json;

// Checks the payment profile without a page or a server: stored JSON is read into a
// PaymentProfile, written back, and turned into method keys, labels and the instructions text.
// Entries holding only blanks are dropped on reading and writing and skipped by the keys and the
// instructions, yet they still count when a key's position is worked out. The bank builder takes
// the bank name first, although the struct starts with the account name, because many cases need
// only that one argument.
PaymentProfileBank bank(const char* bankName, const char* accountName = "", const char* number = "",
                        const char* phone = "") {
  return {accountName, bankName, number, phone};
}

TEST(PaymentProfileRead, TakesWhatIsStoredWithinTheLimits) {
  // Blank entries are skipped before the limit of two applies: a stored list of blank, B, C, D
  // reads as B and C, not as B alone. Values of the wrong shape fall back to the defaults instead
  // of failing.
  struct Case {
    const char* name;
    const char* stored;
    bool acceptCash;
    // Compared in order. A list holding one empty text means one bank without a name, which still
    // counts when another field is filled, as with account number 001.
    std::vector<std::string> bankNames;
    size_t mobiles;
  } cases[] = {
      {"nothing", "null", true, {}, 0},
      {"a list is not a profile", "[]", true, {}, 0},
      {"three banks read as two",
       R"({"banks":[{"bank_name":"A"},{"bank_name":"B"},{"bank_name":"C"}]})",
       true,
       {"A", "B"},
       0},
      {"an empty bank does not count",
       R"({"banks":[{"bank_name":""},{"bank_name":"B"},{"bank_name":"C"},{"bank_name":"D"}]})",
       true,
       {"B", "C"},
       0},
      {"items that are not objects are skipped", R"({"banks":["Agro Bank",{"bank_name":"B"}]})", true, {"B"}, 0},
      {"accept_cash as text is true", R"({"accept_cash":"false"})", true, {}, 0},
      {"accept_cash false", R"({"accept_cash":false})", false, {}, 0},
      {"the legacy bank without banks", R"({"bank":{"account_number":"001"}})", true, {""}, 0},
      {"the legacy bank beside banks is ignored", R"({"banks":[],"bank":{"bank_name":"Old"}})", true, {}, 0},
      {"an empty legacy bank", R"({"bank":{"bank_name":""}})", true, {}, 0},
      {"the legacy mobile object", R"({"mobile_money":{"provider":"Airtel Money"}})", true, {}, 1},
      {"blanks are no details", R"({"banks":[{"account_name":"   "}],"mobile_money":[{"phone":" "}]})", true, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto profile = PaymentProfile::fromJson(json::parse(c.stored));
    EXPECT_EQ(profile.acceptCash, c.acceptCash);
    std::vector<std::string> names;
    for (const auto& b : profile.banks) names.push_back(b.bankName);
    EXPECT_EQ(names, c.bankNames);
    EXPECT_EQ(profile.mobileMoney.size(), c.mobiles);
  }
  // A number stored for a text field becomes its digits, and null becomes an empty text.
  const auto numbered = PaymentProfile::fromJson(json::parse(R"({"banks":[{"account_number":12345,"phone":null}]})"));
  ASSERT_EQ(numbered.banks.size(), 1u);
  EXPECT_EQ(numbered.banks[0].accountNumber, "12345");
  EXPECT_EQ(numbered.banks[0].phone, "");
  // Values are kept as stored, untrimmed.
  EXPECT_EQ(PaymentProfile::fromJson(json::parse(R"({"payment_urls":[{"url":" x "}]})")).paymentUrls.at(0).url, " x ");
  // A stored profile that is not an object reads like none at all, which gives the default with
  // cash accepted.
  EXPECT_EQ(paymentProfileOfSettings(json::parse(R"({"payment_profile":"cash"})")), PaymentProfile());
}

TEST(PaymentProfileWrite, FilledEntriesTrimmedFirstTwo) {
  PaymentProfile profile;
  profile.acceptCash = false;
  // The blank bank is dropped first and then two are taken, so Agro Bank and B are written and C
  // is left out.
  profile.banks = {bank(""), bank(" Agro Bank ", " Chikondi "), bank("B"), bank("C")};
  profile.mobileMoney = {{"  ", "", ""}};
  // The dumped text is compared, so the order of the keys counts too: account_name, bank_name,
  // account_number is not alphabetical.
  EXPECT_EQ(profile.toJson().dump(),
            R"({"accept_cash":false,"banks":[{"account_name":"Chikondi","bank_name":"Agro Bank","account_number":"",)"
            R"("phone":""},{"account_name":"","bank_name":"B","account_number":"","phone":""}],"mobile_money":[],)"
            R"("payment_urls":[]})");
  // What is written reads back as the entries with details.
  const auto back = PaymentProfile::fromJson(profile.toJson());
  ASSERT_EQ(back.banks.size(), 2u);
  EXPECT_EQ(back.banks[0].bankName, "Agro Bank");
}

TEST(PaymentMethodKeys, NameTheEntriesWithDetailsByPosition) {
  // A default profile accepts cash, so it has a method before anything is entered.
  PaymentProfile empty;
  EXPECT_EQ(enumeratePaymentMethodKeys(empty), std::vector<std::string>{"cash"});
  EXPECT_EQ(formatPaymentInstructions(empty), "Cash accepted.");
  EXPECT_TRUE(empty.hasAnyMethod());

  PaymentProfile none;
  none.acceptCash = false;
  // The list holds an entry, but one without details: its size alone does not make a method.
  none.banks = {bank("")};
  EXPECT_TRUE(enumeratePaymentMethodKeys(none).empty());
  EXPECT_EQ(formatPaymentInstructions(none), "");
  EXPECT_FALSE(none.hasAnyMethod());

  // A bank whose only field is blanks has no details anywhere.
  PaymentProfile blanks;
  blanks.acceptCash = false;
  blanks.banks = {bank("", "   ")};
  EXPECT_TRUE(enumeratePaymentMethodKeys(blanks).empty());
  EXPECT_EQ(formatPaymentInstructions(blanks), "");
  EXPECT_FALSE(blanks.hasAnyMethod());

  PaymentProfile second;
  // The blank bank in front pushes the filled one to position 1. Keys keep the position in the
  // list as it stands, blanks included, so the key is bank:1 and not bank:0.
  second.banks = {bank(""), bank("Agro Bank", "Chikondi Banda", "0011")};
  second.mobileMoney = {{"Airtel Money", "", "+265991234567"}};
  second.paymentUrls = {{"", "https://pay.example/x"}};
  EXPECT_EQ(enumeratePaymentMethodKeys(second), (std::vector<std::string>{"cash", "bank:1", "mobile:0", "url:0"}));

  // A position that is out of range, negative or held by a blank entry gives the general name of
  // its kind and no subtitle. A key of an unknown kind is returned as its own label.
  struct Case {
    const char* key;
    const char* label;
    const char* subtitle;
  } cases[] = {
      {"cash", "Cash", "Accepted in person"},
      {"bank:1", "Agro Bank", "Chikondi Banda · 0011"},
      {"bank:0", "Bank transfer", ""},
      {"bank:7", "Bank transfer", ""},
      {"bank:x", "Bank transfer", ""},  // position 0
      {"bank:-1", "Bank transfer", ""},
      {"mobile:0", "Airtel Money", "+265991234567"},
      {"mobile:3", "Mobile money", ""},
      {"url:0", "Pay online", "https://pay.example/x"},
      {"other", "other", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(labelForPaymentMethodKey(second, c.key), c.label) << c.key;
    EXPECT_EQ(subtitleForPaymentMethodKey(second, c.key), c.subtitle) << c.key;
  }
  PaymentProfile named;
  // In the table position 0 is blank, which looks the same as no entry. With a named bank there,
  // the label shows that an unreadable position really is taken as 0.
  named.banks = {bank("Agro Bank")};
  EXPECT_EQ(labelForPaymentMethodKey(named, "bank:x"), "Agro Bank");
}

TEST(PaymentProfileFilter, KeepsTheSelectedEntries) {
  PaymentProfile profile;
  profile.banks = {bank("A"), bank("B")};
  profile.mobileMoney = {{"Airtel Money", "", ""}};
  // Position 9 is past the end of the mobile list and selects nothing. Cash is not among the keys,
  // so it is switched off.
  const auto onlySecond = filterPaymentProfile(profile, {"bank:1", "mobile:9"});
  EXPECT_FALSE(onlySecond.acceptCash);
  ASSERT_EQ(onlySecond.banks.size(), 1u);
  EXPECT_EQ(onlySecond.banks[0].bankName, "B");
  EXPECT_TRUE(onlySecond.mobileMoney.empty());
  // No keys at all means no filter: the whole profile comes back, not an empty one.
  EXPECT_EQ(filterPaymentProfile(profile, {}), profile);
  PaymentProfile withEmpty;
  withEmpty.banks = {bank("")};
  // The filter goes by position alone, so a blank entry is kept when its key is given, although
  // the key list would not name it.
  EXPECT_EQ(filterPaymentProfile(withEmpty, {"bank:0"}).banks.size(), 1u);
}

TEST(PaymentInstructions, ABlockPerMethod) {
  PaymentProfile cashAndBank;
  // The phone is empty and gets no line.
  cashAndBank.banks = {bank("Agro Bank", "Chikondi Banda", "0011223344")};
  EXPECT_EQ(
      formatPaymentInstructions(cashAndBank),
      "Cash accepted.\n\nBank transfer - Agro Bank:\n  Account name: Chikondi Banda\n  Account number: 0011223344");

  PaymentProfile every;
  // Without cash the text starts at the first block, with no blank lines in front. The blocks run
  // from banks to mobile money to links.
  every.acceptCash = false;
  every.banks = {bank("", "", "", "+265881112233")};
  every.mobileMoney = {{"", "Chikondi", "0999"}};
  // A link without a label has a plain heading over its address, and one without an address is a
  // heading alone.
  every.paymentUrls = {{"", "https://pay.example/x"}, {"Shop", ""}};
  EXPECT_EQ(formatPaymentInstructions(every),
            "Bank transfer:\n  Phone: +265881112233\n\nMobile money:\n  Name: Chikondi\n  Phone: 0999\n\n"
            "Pay online:\n  https://pay.example/x\n\nPay online - Shop:");
}

}  // namespace
}  // namespace hub::invoicing
