/*
 * Holds the table of help documents and decides which of them a given user finds. The table is
 * built on the first call of helpSections and shared read-only from then on. filterHelpSections
 * walks it in order, drops what visibleTo refuses for the role, then matches the search text and
 * hands back copies. Role names and search text both pass through the same lower-casing, so letter
 * case matters in neither.
 */
#include "core/help/help_section_model.h"

#include <glib.h>

namespace hub::help {
namespace {

using R = HelpRole;

// The name is the bare file name: "faq" becomes "assets/help/faq.md". A new row therefore needs a
// document packaged under that name.
HelpSection section(const char* title, const char* summary, const char* name, const char* icon,
                    std::set<HelpRole> roles) {
  // The values fill HelpSection in the order its fields are declared. Four of them are strings, so
  // swapping fields there would still compile and mix up the texts.
  return {title, summary, std::string("assets/help/") + name + ".md", icon, std::move(roles)};
}

// Folds whole UTF-8 characters, not just ASCII, so "É" matches "é". GLib allocates the result,
// hence the copy before g_free; a null result falls back to the text unchanged, and g_free accepts
// null.
std::string lower(const std::string& text) {
  gchar* folded = g_utf8_strdown(text.c_str(), static_cast<gssize>(text.size()));
  std::string out = folded ? folded : text;
  g_free(folded);
  return out;
}

}  // namespace

// The match is exact once the case is folded: "Super_Admin" counts as admin, while " admin" with a
// leading blank maps to nothing. A new role needs a line here as well as an enum value, or its
// users are treated as having no known role.
std::optional<HelpRole> HelpSection::mapRole(const std::string& role) {
  const std::string r = lower(role);
  if (r == "farmer") return R::farmer;
  if (r == "customer") return R::customer;
  if (r == "admin" || r == "super_admin") return R::admin;
  if (r == "moderator") return R::moderator;
  if (r == "farm_employee") return R::farmEmployee;
  return std::nullopt;
}

// The empty set is tested first, so that a missing or unknown role still gets the general
// sections. For the rest, such a role is refused.
bool HelpSection::visibleTo(const std::optional<std::string>& role) const {
  if (roles.empty()) return true;
  if (!role) return false;
  auto mapped = mapRole(*role);
  return mapped && roles.count(*mapped) > 0;
}

// The static is filled once by the lambda called on the spot, and C++ makes that initialisation
// thread-safe. Admins get no special treatment in visibleTo: they see a restricted section because
// its row lists R::admin, so a new row must list it too.
const std::vector<HelpSection>& helpSections() {
  static const std::vector<HelpSection> sections = [] {
    // Left empty on purpose, since visibleTo reads an empty set as no restriction. Listing every
    // role instead would hide these sections from users without a role.
    const std::set<HelpRole> everyone;
    const std::set<HelpRole> farmWork = {R::farmer, R::farmEmployee, R::admin};
    // Differs from farmWork by the farm employee alone, who reads "Farm Management" but not "Farm
    // Team".
    const std::set<HelpRole> farmerAdmin = {R::farmer, R::admin};
    return std::vector<HelpSection>{
        section("Getting Started", "Create an account with email and/or phone, verify, and learn the basics",
                "getting_started", "rocket_launch", everyone),
        section("First-time Setup", "Create the super admin account when the system has no users", "first_time_setup",
                "admin_panel_settings", {R::admin}),
        section("Farm Employee Guide", "Working under an employer account — permissions, navigation, and limits",
                "farm_employee_guide", "badge", {R::farmEmployee, R::farmer, R::admin}),
        section("Farm Management", "Farms, records, feed lots, analytics, and farm dashboard", "farm_management",
                "agriculture", farmWork),
        section("Bookings & Clients", "Schedule farm visits, manage clients, and booking reminders", "bookings",
                "event", farmWork),
        section("Sales CRM", "Contacts hub, pipeline, follow-ups, quotes, broadcast, analytics, and offline lead sync",
                "sales_crm", "contacts", farmWork),
        section("Farm Team", "Add employees, assign permissions, and work as a team", "farmer_team", "groups",
                farmerAdmin),
        section("Engagement & Rewards", "Achievements, challenges, favorites, standing orders, and more", "engagement",
                "emoji_events", everyone),
        section("Marketplace", "Search, filters, MWK pricing, cart, checkout, offers, and orders (buyer & seller)",
                "marketplace", "storefront", everyone),
        section("Seller guide",
                "Seller hub, run sheet, unsettled orders, fulfillment settings, settlement, and Sell-Assist",
                "seller_guide", "sell", farmWork),
        section("Accounting",
                "Invoices with branded PDFs, farm logos, expenses, bills, bank import, AR aging, and financial reports",
                "accounting", "account_balance", farmWork),
        section("Market Intelligence", "Price board and demand board", "market_intelligence", "insights", everyone),
        section("Collaborations", "Work with other farmers on shared ventures", "collaborations", "handshake",
                farmerAdmin),
        section("Knowledge Sharing", "Ask questions, share experience, and learn from other farmers",
                "knowledge_sharing", "school", everyone),
        section("Messaging & Notifications", "Real-time chat and notifications for farm work, orders, and coordination",
                "messaging_notifications", "chat", everyone),
        section("Advanced Analytics", "Analytics hub, per-record insights, and CSV export of your farm data",
                "advanced_analytics", "analytics", farmWork),
        section("Forecasting", "Egg, feed, and revenue forecasts with scenario bands", "forecasting", "trending_up",
                farmWork),
        section("Credit Score", "Credit and trust dashboard plus public seller trust badge", "credit_score", "verified",
                farmWork),
        section("Multi-Farm", "Multi-farm overview and the farm switcher for several farms", "multi_farm", "domain",
                farmWork),
        section("Priority Marketplace", "Featured listing boosts and priority browse ranking", "priority_marketplace",
                "star", farmWork),
        section("AI Tools (Offline)",
                "Offline insights, poultry health scan, Gemma copilot packs, and vet AI contributions", "ai_tools",
                "psychology", farmWork),
        section("Vet AI contributions",
                "Certified veterinarian credentials and labeled image contributions for poultry health AI",
                "vet_ai_contributions", "medical_services", farmerAdmin),
        section("Export & import data",
                "Move farm data between accounts with a .quorvel package (no login credentials)",
                "account_data_portability", "import_export", farmerAdmin),
        section("Offline & Sync", "Offline mode, cloud sync for everyone, and conflict resolution", "offline_mode",
                "cloud_sync", everyone),
        section("Verification & Trust", "Verify your identity and build a trusted profile", "verification_trust",
                "verified_user", everyone),
        section("Admin Guide", "Manage users, farms, products, orders, verifications, vet AI", "admin_guide",
                "admin_panel_settings", {R::admin}),
        section("Privacy Policy", "How Quorvel Hub collects and uses your data", "privacy_policy", "privacy_tip",
                everyone),
        section("Terms of Service", "Terms governing use of Quorvel Hub", "terms_of_service", "gavel", everyone),
        section("Frequently Asked Questions", "Quick answers to common questions", "faq", "quiz", everyone),
    };
  }();
  return sections;
}

std::vector<HelpSection> filterHelpSections(const std::optional<std::string>& role, const std::string& search) {
  // Folded once here, as it is the same for every section.
  const std::string needle = lower(search);
  std::vector<HelpSection> out;
  for (const auto& s : helpSections()) {
    // The role is checked before the text, so a search never turns up a section the user may not
    // read. Searching "sync" gives a farmer both "Offline & Sync" and "Sales CRM", whose summary
    // mentions it, but gives a customer only the first.
    if (!s.visibleTo(role)) continue;
    // Title and summary are searched separately, each for the whole text as one piece: "farm crm"
    // finds nothing, though both words occur in the table. An empty needle skips the folding and
    // keeps the section.
    if (!needle.empty() && lower(s.title).find(needle) == std::string::npos &&
        lower(s.summary).find(needle) == std::string::npos)
      continue;
    // Copying leaves the shared table untouched and keeps its order in the result.
    out.push_back(s);
  }
  return out;
}

}  // namespace hub::help
