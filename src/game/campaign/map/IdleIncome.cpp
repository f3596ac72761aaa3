/*
 * Lets caps build up with time since the last claim, up to a capacity in minutes, and shows them
 * in a view with a bar and a claim button. The single saved state is the time of the last claim;
 * minutes, progress and time left are worked out from it and the local clock on request. The view
 * knows nothing of that: it shows the model it is given and calls the model's actions on a click.
 */
#include "game/campaign/map/IdleIncome.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesAttractors.h"

namespace greenhold {
namespace {

using namespace std::chrono_literals;

// Under another key the stored time would not be found, and the count would start again from now.
constexpr std::string_view LastClaimKey = "LastIdleIncomeClaim";

} // namespace

REGISTER(IdleIncomeConfig);
REGISTER(IdleIncomeView);

// The capacity must be above 0 because Progression divides by it.
void IdleIncomeConfig::Validate() const {
    if (IncomePerMinute < 0) throw Error("incomePerMinute must not be below 0");
    if (MaxCapacityMinutes <= 0) throw Error("maxCapacityMinutes must be above 0");
}

void IdleIncome::Initialize() {
    // Without a saved time the count starts now. Saving at once keeps that start for the next
    // launch, even if nothing is claimed.
    _lastClaim = _saves.Load<DateTime>(LastClaimKey, Time::LocalNow());
    Save();
}

int IdleIncome::MinutesDifference() const {
    const auto minutes = std::chrono::floor<std::chrono::minutes>(Time::LocalNow() - _lastClaim).count();
    // Clamping before the cast keeps a long absence within int, and a clock set back gives 0
    // instead of a negative count.
    return static_cast<int>(std::clamp<std::int64_t>(minutes, 0, _config.MaxCapacityMinutes));
}

float IdleIncome::Progression() const {
    return static_cast<float>(MinutesDifference()) / static_cast<float>(_config.MaxCapacityMinutes);
}

std::string IdleIncome::TimeLeft() const {
    const auto full = _lastClaim + std::chrono::minutes(_config.MaxCapacityMinutes);
    const auto minutes = std::chrono::floor<std::chrono::minutes>(full - Time::LocalNow()).count();
    const int left = static_cast<int>(std::clamp<std::int64_t>(minutes, 0, _config.MaxCapacityMinutes));
    return fmt::format("{:02}:{:02}", left / 60, left % 60);
}

void IdleIncome::Claim() {
    // The caps must be paid out before the time is reset, since a fresh claim time leaves no
    // minutes to pay for.
    _storages[SupplyType::Caps].PutImmediately(SupplyType::Caps, CapsAvailable());
    _lastClaim = Time::LocalNow();
    Save();
    if (_view) _view->PlayClaim(ClaimIcons);
    RewardClaimed.Raise(false);
}

void IdleIncome::Save() const {
    _saves.Save(LastClaimKey, _lastClaim);
}

void IdleIncomeView::CheckContent() const {
    if (!_count || !_bar || !_indicator || !_time || !_claimButton || !_closeButton || !_background || !_topAnchor)
        throw Error("The idle income's view needs its count, bar, indicator, time, buttons and topAnchor");
}

void IdleIncomeView::OnCreate() {
    // The action is looked up at the click, so Load can replace the model without a new
    // subscription.
    _claimButton->Clicked.Subscribe(this, [this] {
        if (_model.ClaimAction) _model.ClaimAction();
    });
    for (Button* button : {_closeButton.Get(), _background.Get()})
        button->Clicked.Subscribe(this, [this] {
            if (_model.CloseAction) _model.CloseAction();
        });
}

void IdleIncomeView::OnDisable() {
    _flight.reset();
}

void IdleIncomeView::Load(IdleIncomeViewModel model) {
    _model = std::move(model);
    UpdateCount(_model.RewardCount);
    UpdateProgress(_model.Progress);
    UpdateTime(_model.ProgressTime);
}

void IdleIncomeView::Show() {
    Owner().SetActive(true);
}

void IdleIncomeView::Hide() {
    Owner().SetActive(false);
}

void IdleIncomeView::UpdateCount(int count) {
    _model.RewardCount = count;
    _count->SetText("x{}", count);
    _claimButton->Interactable = count > 0;
}

void IdleIncomeView::UpdateProgress(float progress) {
    _model.Progress = progress;
    _bar->SetFill(progress);
    // Moves the indicator along the bar and keeps its height: a quarter of a bar 400 wide puts it
    // at 100.
    const float along = std::clamp(progress, 0.0f, 1.0f) * _bar->Owner().Require<Rect>().Width();
    _indicator->SetAnchoredPosition({along, _indicator->AnchoredPosition().y});
}

void IdleIncomeView::UpdateTime(const std::string& time) {
    _model.ProgressTime = time;
    _time->SetText(time);
}

void IdleIncomeView::PlayClaim(int icons) {
    // The earlier flight is let go before a new one starts. Without attractors the claim simply
    // has no flying icons.
    _flight.reset();
    if (_attractors) _flight = _attractors->PlayFromSource(*this, *_topAnchor, icons, SupplyType::Caps);
}

Vec3 IdleIncomeView::StartPosition() const {
    return _claimButton->Owner().Position();
}

} // namespace greenhold
