/*
 * Takes a chosen photo through on-device analysis, asks follow-up questions when the result needs
 * them, and shows the assessment. pick() clears the former run, has the photo copied and hands the
 * copy to analyse(), which either finishes at once or leaves vision_ set so that content() shows
 * the questions. answer() collects the replies and submit() turns them into the assessment. No
 * step variable exists: content() derives the current step from vision_, assessment_, imagePath_
 * and the busy flag, so these must change together inside setState. Picking and submitting share
 * one action key, which is what sets that flag.
 */
#include "features/ai/presentation/pages/poultry_health_scan_page.h"

#include <cmath>

#include "core/ai/services/health_assessment_bridge.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/image_picker_util.h"
#include "core/utils/local_image_preview.h"
#include "features/ai/data/health_scan_service.h"
#include "features/ai/locations/ai_locations.h"
#include "features/ai/presentation/widgets/ai_page_ui.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "platform/routing/route_location.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::ai {
namespace {

using namespace engine;

constexpr const char* kNoCameraText = "This desktop has no camera. Choose a photo with Gallery.";
// A pick (choosing, analysing and assessing its photo) and an assessment of
// the answers run one at a time; the page shows the work while one runs.
constexpr const char* kScanKey = "ai/health-scan";

struct ScanChoice {
  HealthScanType type;
  const char* label;
  const char* icon;
};

// The chips appear in this order; the first one matches the initial value of scanType_.
constexpr ScanChoice kScanChoices[] = {
    {HealthScanType::droppings, "Droppings", "water_drop"},
    {HealthScanType::birdExterior, "Bird", "pets"},
    {HealthScanType::lesionCloseup, "Lesion", "healing"},
    {HealthScanType::combCloseup, "Comb", "face"},
    {HealthScanType::foot, "Foot", "back_hand"},
};

// The switch has no default, so a compiler that checks enum switches can point out a new severity.
// Uncertain leaves the switch and takes the blue below it, as would a value outside the enum.
Color severityColour(HealthFindingSeverity severity) {
  switch (severity) {
    case HealthFindingSeverity::low: return 0xFF2E7D32;
    case HealthFindingSeverity::moderate: return 0xFFFF7A00;
    case HealthFindingSeverity::high: return 0xFFC62828;
    case HealthFindingSeverity::uncertain: break;
  }
  return 0xFF1E88E5;
}

// Opens a location without waiting for the pushed page's result, which lets plain button callbacks
// use it.
void push(BuildContext& context, std::string location) {
  detach(platform::Router::of(context).pushAny(std::move(location)));
}

// Builds the card for one question. The index counts from zero and is shown from one: index 0 with
// a total of 3 reads "Question 1 of 3".
Node questionCard(BuildContext& context, const HealthTriageQuestion& question, int index, int total,
                  std::function<void(std::string)> answer) {
  const auto& t = theme::themeOf(context);
  std::vector<Node> children{Text("Question " + std::to_string(index + 1) + " of " + std::to_string(total),
                                  {.style = {.fontWeight = 600, .color = t.colorScheme.primary}}),
                             Text(question.text, {.style = t.textTheme.titleMedium})};
  if (question.helpText)
    children.push_back(Text(*question.helpText, {.style = {.color = t.colorScheme.onSurfaceVariant}}));
  // Each button keeps its own copy of the callback and of the option's value, because a press
  // comes long after this function has returned.
  for (const auto& option : question.options)
    children.push_back(OutlinedButton({.onPressed = [answer, value = option.value] { answer(value); },
                                       .child = Align(Alignment::centerLeft(), Text(option.label)),
                                       .semantics = {.label = option.label}}));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                      std::move(children)),
      .padding = EdgeInsets::all(16)});
}

// The rows are taken by value, so the title can be put in front of them and the whole list moved
// into the column.
Node titledCard(BuildContext& context, const char* title, std::vector<Node> rows) {
  rows.insert(rows.begin(), Text(title, {.style = theme::themeOf(context).textTheme.titleMedium}));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child =
          Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8}, std::move(rows)),
      .padding = EdgeInsets::all(16)});
}

class PoultryHealthScanPageState final : public platform::ConsumerState<PoultryHealthScanPage> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    auto* ctx = &context;
    const AuthState auth = ref.watch(authProvider);
    const std::string history = farmToolLocation(widget().farmId, "health-scan/history");
    return Scaffold({.appBar = AppBar({.titleText = "Health scan",
                                       .leading = widgets::appBarBackButton(context, "/ai-tools"),
                                       .actions = {IconButton({.onPressed = [ctx, history] { push(*ctx, history); },
                                                               .icon = "history",
                                                               .tooltip = "Scan history"})}}),
                     .body = make<ActionKeyBuilder>(kScanKey, [this, auth](BuildContext& c, bool busy) {
                       // Runs again with the new flag when work under the scan key starts or ends.
                       // It captures a copy of the auth state because it may be called after
                       // build() has returned.
                       return aiPageBody(content(c, auth, busy));
                     })});
  }

 private:
  // `busy`: a pick or an assessment runs.
  std::vector<Node> content(BuildContext& context, const AuthState& auth, bool busy) {
    const auto& t = theme::themeOf(context);
    const auto service = ref().read(healthScanServiceProvider);
    // Questions are open from the moment the analysis asks for them until an assessment exists.
    // Once assessment_ is set this turns false, which brings the chips and photo buttons back for
    // another scan.
    const bool asking = vision_ && vision_->needsFollowUp && !assessment_;
    // The list holds plain pointers and is copied into the answer callback below, so the questions
    // must stay alive for as long as the card can be pressed.
    const auto questions = vision_ ? service->questionsForResult(*vision_) : std::vector<const HealthTriageQuestion*>{};

    std::vector<Node> children{
        Text("Photo + a few questions when needed. Everything runs on this device — including cached farm logs for "
             "mortality and egg trends.",
             {.style = {.color = t.colorScheme.onSurfaceVariant}})};
    // Type and photo can't be changed while questions are open, since the answers belong to the
    // photo already analysed.
    if (!asking) {
      std::vector<Node> chips;
      // A chip only changes the type for the next pick; it neither repeats the analysis nor alters
      // an assessment on show. The type is copied into the callback, which outlives the loop.
      for (const auto& choice : kScanChoices)
        chips.push_back(
            Chip({.variant = ChipVariant::Choice,
                  .label = choice.label,
                  .icon = choice.icon,
                  .selected = scanType_ == choice.type,
                  .onSelected = [this, type = choice.type](bool) { setState([&] { scanType_ = type; }); }}));
      children.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips)));
      children.push_back(Row({.spacing = 12}, {Expanded(FilledButton({.action = [this] { return pick(true); },
                                                                      .label = "Take photo",
                                                                      .icon = "camera_alt",
                                                                      .actionKey = kScanKey})),
                                               Expanded(OutlinedButton({.action = [this] { return pick(false); },
                                                                        .label = "Gallery",
                                                                        .icon = "photo_library",
                                                                        .actionKey = kScanKey}))}));
    }
    // pick() clears vision_ before any work, so a new photo starts with the analysing text. The
    // other text appears once a result that needs follow-up is stored, mostly while submit() runs.
    if (busy)
      children.push_back(make<widgets::LoadingWidget>(
          widgets::LoadingWidgetProps{.message = asking ? "Computing assessment…" : "Analyzing on device…"}));
    if (note_) children.push_back(Text(*note_, {.style = {.color = t.colorScheme.onSurfaceVariant}}));
    if (error_) children.push_back(Text(*error_, {.style = {.color = t.colorScheme.error}}));
    // The preview gives way to the spinner during work and to the question card while questions
    // are open.
    if (imagePath_ && !busy && !asking)
      children.push_back(Box(
          {.radius = BorderRadius::all(12), .clip = true, .child = localImagePreview(*imagePath_, std::nullopt, 160)}));
    if (asking && !questions.empty()) {
      const int total = int(questions.size());
      // Keeps the index within the list should it be shorter than the stored position: position 4
      // with 3 questions shows the one at index 2. The check above guarantees a total of at least
      // 1.
      const int index = std::min(questionIndex_, total - 1);
      children.push_back(questionCard(context, *questions[std::size_t(index)], index, total,
                                      [this, questions](std::string value) { answer(questions, std::move(value)); }));
      // Counts stored answers, not the position: with 2 answers to 3 questions the text reads
      // "Answer 2 of 3 questions", and the third brings the button instead. The last question
      // stays on show beside it and can still be answered again.
      if (int(answers_.size()) < total)
        children.push_back(
            Center(Text("Answer " + std::to_string(answers_.size()) + " of " + std::to_string(total) + " questions",
                        {.style = {.fontSize = 12, .color = t.colorScheme.onSurfaceVariant}})));
      else
        children.push_back(
            FilledButton({.action = [this] { return submit(); }, .label = "See assessment", .actionKey = kScanKey}));
    }
    // The empty state is for a page that has had no photo yet. After a failed analysis imagePath_
    // is set, so the preview and the error text stand there instead.
    if (assessment_) {
      children.push_back(assessmentCard(context, auth, *assessment_));
    } else if (!busy && !imagePath_ && !asking) {
      children.push_back(make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "document_scanner",
          .title = "No photo yet",
          .message = "Choose scan type, then photograph in daylight. We will ask follow-up questions when the image "
                     "is not enough."}));
    }
    return children;
  }

  // Builds the result from top to bottom: what it was based on, the finding, alternates, next
  // steps, then the hand-offs and the notice. Parts with nothing to list are left out, so no empty
  // card or chip row appears.
  Node assessmentCard(BuildContext& context, const AuthState& auth, const HealthAssessmentResult& result) {
    auto* ctx = &context;
    const auto& finding = result.finding;
    std::vector<Node> column;
    std::vector<Node> flags;
    if (result.usedImageModel) flags.push_back(Chip({.label = "Enhanced vision"}));
    if (result.usedFollowUpQuestions()) flags.push_back(Chip({.label = "Questions answered"}));
    if (result.usedFarmLogs) flags.push_back(Chip({.label = "Farm logs used"}));
    if (!flags.empty()) column.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(flags)));
    column.push_back(make<analytics::AnalyticsInsightCard>(analytics::AnalyticsInsightCardProps{
        .icon = "biotech",
        .color = severityColour(finding.severity),
        .title = finding.title,
        .body = finding.explanation + "\n\nConfidence: " + std::to_string(int(std::lround(finding.confidence * 100))) +
                "%"}));
    if (!result.alternates.empty()) {
      std::vector<Node> rows;
      for (const auto& alternate : result.alternates) rows.push_back(Text("• " + alternate.label));
      column.push_back(titledCard(context, "Also consider", std::move(rows)));
    }
    if (!finding.actions.empty()) {
      std::vector<Node> rows;
      for (const auto& action : finding.actions)
        rows.push_back(Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 8},
                           {Icon("check_circle", {.size = 18, .color = 0xFF2E7D32}), Expanded(Text(action))}));
      column.push_back(titledCard(context, "Suggested next steps", std::move(rows)));
    }
    // The id and the result are copied into the callback, so a press hands over the assessment
    // this card shows even if the state has been reset since.
    const std::int64_t farmId = widget().farmId;
    column.push_back(FilledButton({.onPressed =
                                       [ctx, farmId, result] {
                                         // The result is set as pending before the push, so it is
                                         // already in place when the treatment form opens.
                                         HealthAssessmentBridge::setPending(farmId, result);
                                         push(*ctx, farm_detail::farmLocation(farmId, "health-treatments/new"));
                                       },
                                   .label = "Use in treatment record",
                                   .icon = "medication"}));
    // The user is tested first because auth may hold none. The photo is required as well, since
    // its path is part of the contribution link.
    if (auth.user && auth.user->isCertifiedVet && imagePath_) {
      // A vet who has opted in gets the contribution link, and one who has not is led to the
      // settings. The values in the link are percent-encoded, so a space or "&" in a path can't
      // break up the query.
      if (auth.user->vetContributionOptIn) {
        // The scan's own type: the chips are offered again under the card,
        // and one picked now says nothing of this photo.
        std::string location = "/ai/vet-contributions?imagePath=" + platform::percentEncode(*imagePath_) +
                               "&scanType=" + platform::percentEncode(healthScanTypeName(result.scanType)) +
                               "&vetLabel=" + platform::percentEncode(finding.conditionId);
        // The parameter is left out altogether when the visual signals yield no top label.
        if (auto label = topVisualLabel(result.visualSignals))
          location += "&visualLabel=" + platform::percentEncode(*label);
        column.push_back(OutlinedButton({.onPressed = [ctx, location] { push(*ctx, location); },
                                         .label = "Contribute to improve AI",
                                         .icon = "biotech"}));
      } else {
        column.push_back(OutlinedButton({.onPressed = [ctx] { push(*ctx, "/settings"); },
                                         .label = "Enable AI contribution in Settings",
                                         .icon = "settings"}));
      }
    }
    column.push_back(Text(HealthAssessmentResult::kNotice, {.style = {.fontSize = 12, .italic = true}}));
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                  std::move(column));
  }

  // Clears what the former run produced but keeps scanType_ and imagePath_. A pick that ends
  // without a photo therefore shows the earlier preview again, now without its assessment.
  void reset() {
    error_.reset();
    note_.reset();
    vision_.reset();
    assessment_.reset();
    answers_.clear();
    questionIndex_ = 0;
  }

  // This desktop takes no photos: the camera says so and opens nothing. A
  // picked file is copied into the app's scan-photo folder first, and only
  // that copy's path goes on.
  Task<void> pick(bool camera) {
    // Runs before the chooser opens, so old answers and results can't be taken for those of the
    // new photo.
    setState([this] { reset(); });
    if (camera) {
      setState([this] { note_ = kNoCameraText; });
      co_return;
    }
    auto picking = ImagePickerUtil::pickAndCropImage(ImageSourceKind::gallery);
    std::optional<PickedImage> picked = co_await picking;
    // No photo was picked: the run ends quietly, with no error text.
    if (!picked) co_return;
    std::string kept;
    // A failed copy ends the run before analyse(), so imagePath_ never points to a file that was
    // not kept.
    try {
      kept = ref().read(healthScanServiceProvider)->keepPhoto(picked->path);
    } catch (const std::exception& e) {
      setState([&] { error_ = e.what(); });
      co_return;
    }
    co_await analyse(std::move(kept));
  }

  // Analyses the kept photo and, when nothing has to be asked, finishes the assessment in the same
  // run. The path is taken by value because the coroutine still needs it after it has been
  // suspended.
  Task<void> analyse(std::string path) {
    setState([&] {
      error_.reset();
      imagePath_ = path;
      assessment_.reset();
    });
    auto service = ref().read(healthScanServiceProvider);
    // Covers both the analysis and the finishing step; the error is held here and reported once
    // the handler has ended.
    std::exception_ptr failure;
    try {
      auto analysing = service->analyzeImage(path, scanType_, widget().farmId);
      HealthVisionResult result = co_await analysing;
      // Stored as a copy, since the local result is still needed below and is moved away there.
      // From here on content() can show the questions.
      setState([&] { vision_ = result; });
      // A result that asks for follow-up but has no matching questions is finished too, with no
      // answers. Otherwise the page would stop there, because "See assessment" is only built along
      // with a question.
      if (!result.needsFollowUp || service->questionsForResult(result).empty()) {
        auto finishing = service->finalizeWithAnswers({}, widget().farmId, path, std::move(result));
        HealthAssessmentResult assessment = co_await finishing;
        setState([&] { assessment_ = std::move(assessment); });
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) fail(failure);
  }

  // The failure's text under the buttons; the photo preview stays.
  void fail(std::exception_ptr failure) {
    setState([&] { error_ = healthScanFailureText(failure); });
  }

  // Stores the value under the shown question's id and moves on, stopping at the last one: with 3
  // questions the position goes 0, 1, 2 and stays at 2. The list must not be empty, which holds
  // because the card that calls this is built only for a list with questions.
  void answer(const std::vector<const HealthTriageQuestion*>& questions, std::string value) {
    setState([&] {
      const int index = std::min(questionIndex_, int(questions.size()) - 1);
      setAnswer(answers_, questions[std::size_t(index)]->id, std::move(value));
      if (questionIndex_ < int(questions.size()) - 1) ++questionIndex_;
    });
  }

  // Finishes the assessment from the stored vision result and the answers. A failure leaves both
  // in place, so the question card stays and the button can be pressed again without answering
  // anew.
  Task<void> submit() {
    if (!vision_) co_return;
    auto service = ref().read(healthScanServiceProvider);
    std::exception_ptr failure;
    try {
      auto finishing = service->finalizeWithAnswers(answers_, widget().farmId, imagePath_, *vision_);
      HealthAssessmentResult assessment = co_await finishing;
      setState([&] { assessment_ = std::move(assessment); });
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) fail(failure);
  }

  HealthScanType scanType_ = HealthScanType::droppings;
  // Set once the analysis succeeds and kept beside the assessment; empty means there is nothing to
  // ask about or submit.
  std::optional<HealthVisionResult> vision_;
  std::optional<HealthAssessmentResult> assessment_;
  // The path of the kept copy, not of the file the user chose. It is set when the analysis starts
  // and outlives a failure.
  std::optional<std::string> imagePath_;
  std::optional<std::string> error_;
  std::optional<std::string> note_;
  // Position of the question on show, counted from zero and separate from the number of answers.
  int questionIndex_ = 0;
  HealthAnswers answers_;
};

}  // namespace

std::unique_ptr<StateBase> PoultryHealthScanPage::createState() const {
  return std::make_unique<PoultryHealthScanPageState>();
}

}  // namespace hub::ai
