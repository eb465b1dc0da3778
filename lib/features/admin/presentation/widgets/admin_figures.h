#pragma once
// The console's figures as data: which count each card, chip, tile and
// section of the dashboard, the monitor and the analytics page shows, and
// where it leads. A count is a member of AnalyticsModel; the revenue is the
// one money figure (member none, isMoney true).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/color.h"
#include "features/admin/data/analytics_model.h"

namespace hub::admin {

using CountMember = std::int64_t AnalyticsModel::*;

// The figure's value: the count, or the revenue when `member` is none.
double figureValue(const AnalyticsModel& model, CountMember member);

// Dashboard: pending cards, stat cards, chips and tool cards.
struct DashboardFigure {
  std::string label;
  CountMember count = nullptr;  // none: the revenue (stat cards) or no count (tool cards)
  std::string icon;
  engine::Color color;
  std::string route;
  bool superAdminOnly = false;
  bool isMoney = false;
  bool onlyAboveZero = false;  // chips shown only while their count is above 0
};
const std::vector<DashboardFigure>& dashboardPendingCards();
const std::vector<DashboardFigure>& dashboardStatCards();
const std::vector<DashboardFigure>& dashboardChips();
const std::vector<DashboardFigure>& dashboardToolCards();
// The entries `role` sees: super_admin-only ones for super_admin alone.
std::vector<DashboardFigure> forRole(const std::vector<DashboardFigure>& figures, const std::string& role);

// Dashboard grid columns by window width: pending and tool cards 2 below
// 600, else 3; stat cards 2, 3 from 600, 4 from 1200.
int dashboardCardColumns(double windowWidth);
int dashboardStatColumns(double windowWidth);

// Monitor: one tile per counter, grouped by module.
struct Metric {
  std::string label;
  double value = 0;
  std::string route;
  bool alert = false;
  bool isMoney = false;
  DecimalAmount money;  // the figure, when isMoney
  // formatAdminMoney when money, else the count's digits.
  std::string displayValue() const;
};
struct MonitorTile {
  std::string label;
  CountMember count = nullptr;  // none: the revenue
  bool alertWhenAboveZero = false;
  std::string route;
};
struct MonitorModule {
  std::string title;
  std::vector<MonitorTile> tiles;
};
const std::vector<MonitorModule>& monitorModules();
Metric monitorMetric(const AnalyticsModel& model, const MonitorTile& tile);
int monitorColumns(double windowWidth);

// Analytics page: sections of read-only figures.
struct StatItem {
  std::string name;
  double count = 0;
  std::string icon;
  bool isMoney = false;
  DecimalAmount money;  // the figure, when isMoney
  std::string displayValue() const;
};
struct AnalyticsFigure {
  std::string label;
  CountMember count = nullptr;  // none: the revenue
  std::string icon;
};
struct AnalyticsSection {
  std::string title;
  std::vector<AnalyticsFigure> figures;
};
const std::vector<AnalyticsSection>& analyticsSections();
// "66.7%": the completion rate with one decimal.
std::string completionRateText(const AnalyticsModel& model);

}  // namespace hub::admin
