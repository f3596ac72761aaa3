/*
 * Shows the current block's tasks as cards, the chest they fill, the popup that offers the chest's
 * reward and the piggy bank beside them. Progress lives in the runner and the bank, and the views
 * read it again and rebuild rather than keep their own copy. A click on a completed card collects
 * it first and then animates it away, with its cleanup stored so that closing or rebuilding the
 * window can finish it early. A ready chest opens the popup, which collects by itself after an ad
 * or calls back so that the window collects.
 */
#include "game/settlement/tasks/TasksWindow.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleImage.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/saves/LocationCompleter.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/utility/NumberConverter.h"
#include "game/economy/supplies/SuppliesAttractors.h"
#include "game/economy/supplies/SuppliesBlock.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/logistics/ExtraSupplies.h"
#include "game/settlement/tasks/TaskKinds.h"
#include "game/settlement/tasks/TaskPiggyBank.h"

namespace greenhold::settlement {
namespace {

constexpr float ChestOpenSeconds = 1;
constexpr float PopupCollectSeconds = 2;
constexpr float BoxLookSeconds = 0.4f;
constexpr float ProgressRefreshSeconds = 0.25f;
// The burst of a chest fans out at this angle about the screen's axis.
constexpr float ChestBurstDegrees = 65;

std::string Times(int amount) {
    return "x" + NumberConverter::ToAbbreviationString(amount);
}

// Completed tasks first, then fights, builds and gathering, each kind in the block's order.
int SortKey(const InGameTask& task, bool isCompleted) {
    // Only the order of the keys matters, so the unused 2 changes nothing. A completed gathering
    // task gets 0 and comes before an open fight with 1, and a kind that is not named here goes
    // last with 5.
    if (isCompleted) return 0;
    if (dynamic_cast<const KillEnemyTask*>(&task)) return 1;
    if (dynamic_cast<const UpgradeEstateTask*>(&task)) return 3;
    if (dynamic_cast<const GatheringSuppliesTask*>(&task)) return 4;
    return 5;
}

// The first box of the extra supplies, where the raw materials of a reward land.
Object* FirstExtraBox(const ExtraSupplies& extraSupplies) {
    const auto& kinds = extraSupplies.Boxes();
    // Null when there are no kinds or the first kind holds no box. AimAtExtraBox then returns
    // false, and its callers start no flights to the box.
    if (kinds.empty() || kinds.begin()->second.empty()) return nullptr;
    return kinds.begin()->second.begin()->second->Transform();
}

// Makes the camera show the box where the flight lands, and puts the target there.
bool AimAtExtraBox(const ExtraSupplies& extraSupplies, CameraController& camera, Object& target) {
    Object* box = FirstExtraBox(extraSupplies);
    if (!box) return false;
    const Vec2 screen = Global<Screen>().Size;
    // Half the width, cut to a whole pixel, and 66% of the height: a screen of 1081 by 2000 gives
    // 540 and 1320. The camera and the target both use this one point, which is what makes the
    // flight end where the box is seen.
    const Vec2 offset{static_cast<float>(static_cast<int>(screen.x) / 2), screen.y * 0.66f};
    camera.LookAt(box->Position(), BoxLookSeconds, offset);
    const Canvas* canvas = Canvas::RootOf(target);
    // The screen point is turned into the parent's local space and from there into world space,
    // which SetPosition takes. Without a canvas or a hit the target stays where it was, and the
    // result is still true because the box exists.
    if (const auto point = canvas ? canvas->ScreenToLocal(*target.Parent(), offset) : std::nullopt)
        target.SetPosition(target.Parent()->TransformPoint(Vec3(*point, 0)));
    return true;
}

} // namespace

REGISTER(InGameTaskItem);
REGISTER(InGameTaskChestElement);
REGISTER(InGameTasksWindow);
REGISTER(InGameTaskAdsRewardPopup);
REGISTER(InGameTaskPiggyBank);

void InGameTaskItem::Inject(InGameTasksRunner& runner) {
    _runner = &runner;
}

void InGameTaskItem::OnCreate() {
    // Both buttons share one handler. Whether a click collects the task or leads to it is decided
    // in the window's OnTaskSelected, from the task's state at that moment.
    _getButton->Clicked.Subscribe(this, &InGameTaskItem::OnButtonClick);
    _moveToButton->Clicked.Subscribe(this, &InGameTaskItem::OnButtonClick);
    if (_cheatButton)
        _cheatButton->Clicked.Subscribe(this, [this] {
            if (!_task || IsTransition) return;
            // The task is marked before the click is passed on, because the window's handler
            // chooses between collecting and leading there by IsCompleted.
            _runner->SetCompletedCheat(*_task);
            OnButtonClick();
        });
}

// Keeps a pointer to the task, which must therefore outlive its use by the card. ShowProgress
// comes last because it reads _task.
void InGameTaskItem::Set(const InGameTask& task, std::function<void(const InGameTask&)> click) {
    _task = &task;
    _click = std::move(click);
    IsTransition = false;
    _icon->SetSprite(_runner->ActualIcon(task));
    _label->SetText(Localize(task.Label.Key));
    _rewards->Set(_runner->ActualReward(task));
    ShowProgress();
}

void InGameTaskItem::OnEnable() {
    // The loop has no end of its own, so it is bound to the enabled state. Otherwise each time the
    // card is enabled again one more loop would run beside the old ones.
    KeepProgressUp().Within(WhileEnabled());
}

greenhold::Task<> InGameTaskItem::KeepProgressUp() {
    for (;;) {
        co_await RealDelay(ProgressRefreshSeconds);
        // The loop can start before Set has given the card a task, hence the null check. A card in
        // transition has been collected and is leaving, so its counter and buttons stay as they
        // were.
        if (_task && !IsTransition) ShowProgress();
    }
}

void InGameTaskItem::ShowProgress() {
    // A task without a counter hides the label. With one, 12 gathered of 10 reads "10/10". Exactly
    // one of the two buttons is left active, and ShownButton relies on that.
    const auto counter = _runner->Counter(*_task);
    _counter->Owner().SetActive(counter.has_value());
    // What is gathered past the goal counts for nothing more.
    if (counter) _counter->SetText("{0}/{1}", std::min(counter->Count, counter->Goal), counter->Goal);
    const bool isCompleted = _runner->IsCompleted(*_task);
    _getButton->Owner().SetActive(isCompleted);
    _moveToButton->Owner().SetActive(!isCompleted);
}

void InGameTaskItem::OnButtonClick() {
    if (IsTransition || !_task || !_click) return;
    _click(*_task);
}

Button& InGameTaskItem::ShownButton() const {
    return _getButton->Owner().IsActive() ? *_getButton : *_moveToButton;
}

void InGameTaskItem::CheckContent() const {
    if (!_icon || !_label || !_counter || !_rewards || !_getButton || !_moveToButton)
        throw Error("A task card needs an icon, a label, a counter, rewards, a getButton and a moveToButton");
}

void InGameTaskChestElement::OnUpdate() {
    if (_bubble && !_isInteractionBlocked && Global<Input>().FirstTouchBegan()) {
        // The member is emptied before the bubble shrinks, so a second touch does not start the
        // shrinking again and Show may already open a new bubble. The local reference carries the
        // old one to the callback, which checks it in case the object has gone meanwhile.
        Ref<Object> bubble = _bubble;
        _bubble = {};
        Tween::Scale(this, bubble, 0.f, 0.15f).Ease(Ease::InOutBounce).OnComplete([bubble] {
            if (bubble) Destroy(*bubble);
        });
    }
}

// One bubble at a time. The block set here lasts until the growing ends after 0.35 s, so a touch
// during that time neither closes the bubble nor opens another.
void InGameTaskChestElement::Show(const SuppliesAmountSDictionary& rewards) {
    if (_bubble || _isInteractionBlocked) return;
    _isInteractionBlocked = true;
    Object& bubble = Instantiate(_tooltipPrefab, &Owner()).Owner();
    _bubble = &bubble;
    if (auto* block = bubble.GetInChildren<SuppliesBlock>()) block->Set(rewards);
    bubble.SetLocalScale(Vec3(0));
    Tween::Scale(this, _bubble, 1.f, 0.35f).Ease(Ease::InOutBack).OnComplete([this] { _isInteractionBlocked = false; });
}

void InGameTasksWindow::Inject(InGameTasksRunner& runner, SuppliesAttractorFactory& attractors, ConstructionSite& site,
                               WindowsManager& windows, ExtraSupplies& extraSupplies, CameraController& camera,
                               LocationCompleter& completer, ScenesSwitcher& switcher) {
    _runner = &runner;
    _switcher = &switcher;
    _attractors = &attractors;
    _windows = &windows;
    _extraSupplies = &extraSupplies;
    _camera = &camera;
    _completer = &completer;
    // Cards use the first factory and the chest the second. _strategy is a plain pointer to one of
    // them, so both are kept for as long as the window.
    _default = std::make_unique<DefaultAttractorFactory>(attractors);
    _burst = std::make_unique<BurstWithDirectionAttractorFactory>(
        attractors, glm::angleAxis(glm::radians(ChestBurstDegrees), Vec3(0, 0, 1)));
    // A finished site can change what the cards show. A window that is not open skips this, since
    // LoadResources rebuilds everything on the next opening.
    site.Finished.Subscribe(this, [this] {
        if (State() == WindowState::Opened) UpdateWindowUI();
    });
}

void InGameTasksWindow::OnCreate() {
    _chestButton->Clicked.Subscribe(this, &InGameTasksWindow::OnChestClicked);
    for (const Ref<Button>& button : {_travelButton, _headerTravelButton})
        if (button) button->Clicked.Subscribe(this, [this] { _completer->TryTravel(); });
}

void InGameTasksWindow::CheckContent() const {
    Window::CheckContent();
    if (!_list || !_cardTemplate || !_chestButton || !_chestElement || !_progress || !_progressLabel ||
        !_completedPanel || !_extraSupplyTarget)
        throw Error("The tasks window needs its list, cardTemplate, chest, progress and completedPanel");
}

Task<> InGameTasksWindow::LoadResources(Scope* operation) {
    // AdsPopupResult is bound to the window's active time and can be stopped before it clears this
    // flag. Without the reset the chest would ignore clicks after reopening.
    _isChestCollecting = false;
    UpdateWindowUI();
    co_await Window::LoadResources(operation);
}

void InGameTasksWindow::UnloadResources() {
    CompleteRemovals();
    ReturnCards();
    Window::UnloadResources();
}

void InGameTasksWindow::CompleteRemovals() {
    // The coroutines and tweens are stopped first, so none of them touches an object that the
    // cleanups destroy. The map is emptied before the cleanups run, so each runs once and the loop
    // walks a container that nothing else changes.
    _removals.CancelWork();
    for (auto& [id, done] : std::exchange(_pendingRemovals, {})) done();
}

void InGameTasksWindow::ReturnCards() {
    for (auto& [task, card] : Items)
        if (card) DropCard(*card);
    Items.clear();
}

// Out of the layout at once, and gone at the end of the frame.
void InGameTasksWindow::DropCard(InGameTaskItem& card) {
    card.Owner().SetActive(false);
    Destroy(card.Owner());
}

InGameTaskItem& InGameTasksWindow::TakeCard() {
    return Instantiate(_cardTemplate, &_list->Owner());
}

void InGameTasksWindow::UpdateWindowUI() {
    // Removals are finished before the cards are dropped, because their cleanups still look up
    // entries in Items and also remove the placeholders from the list.
    CompleteRemovals();
    ReturnCards();
    std::vector<const InGameTask*> tasks;
    for (const InGameTask* task : _runner->Active())
        if (!_runner->IsCollected(*task)) tasks.push_back(task);
    // The sort is stable, so tasks with equal keys keep the order that Active() gave them.
    std::ranges::stable_sort(tasks, {},
                             [this](const InGameTask* task) { return SortKey(*task, _runner->IsCompleted(*task)); });
    for (const InGameTask* task : tasks) {
        InGameTaskItem& card = TakeCard();
        card.Set(*task, [this](const InGameTask& chosen) { OnTaskSelected(chosen); });
        // Dropped cards stay children of the list until the frame ends, so the new ones are placed
        // explicitly at 0, 1, 2 and so on, ahead of whatever is left.
        card.Owner().SetSiblingIndex(static_cast<int>(Items.size()));
        Items.emplace_back(task, &card);
    }
    // The piggy bank shows from the second block on, and the list takes its room before.
    const bool isFirstBlock = _runner->CurrentBlockId() == 0;
    if (_piggyBankRoot) _piggyBankRoot->SetActive(!isFirstBlock);
    _list->SetAnchoredPosition({_list->AnchoredPosition().x, isFirstBlock ? _longState : _shotState});
    RefreshChest();
}

// Matches by address and not by content. Null when the task has no card, for instance after its
// removal has finished, so callers must check.
InGameTaskItem* InGameTasksWindow::CardOf(const InGameTask& task) const {
    for (const auto& [shown, card] : Items)
        if (shown == &task) return card.Get();
    return nullptr;
}

void InGameTasksWindow::RefreshChest() {
    const bool isDone = _runner->IsFinished();
    const int blocks = _runner->BlocksCount();
    const int collected = _runner->GetChestProgress();
    // At least 1, because the fill below divides by it. A goal of 0 would show as "0/1" with an
    // empty bar.
    const int goal = std::max(1, _runner->GetChestGoalCount());
    _chestElement->Owner().SetActive(!isDone);
    _completedPanel->SetActive(isDone);
    // Ids count from 0 and the label from 1. The cap covers an id past the last block: with 5
    // blocks, id 4 and id 5 both show 5 of 5.
    if (_blockLabel)
        _blockLabel->SetText(Localize("tasks_block", std::min(_runner->CurrentBlockId() + 1, blocks), blocks));
    if (_locationLabel) _locationLabel->SetText(Localize(_locationLocKey.Key, _switcher->CompletedLevels() + 1));
    _progressLabel->SetText("{0}/{1}", collected, goal);
    _progress->SetFill(static_cast<float>(collected) / static_cast<float>(goal));
    RefreshSliderParticles();
    const bool canTravel = _completer->IsTravelAvailable();
    // Both name the location that they lead to.
    const std::string travel = Localize("Button_task_new_loc", _switcher->CompletedLevels() + 2);
    for (const Ref<Button>& button : {_travelButton, _headerTravelButton})
        if (button)
            if (Text* label = button->Owner().GetInChildren<Text>()) label->SetText(travel);
    if (_travelButton) _travelButton->Interactable = canTravel;
    if (_headerTravelButton) {
        _headerTravelButton->Interactable = canTravel;
        // A short way on while blocks remain, which shows whether it is open yet.
        _headerTravelButton->Owner().SetActive(!isDone);
    }
    if (_headerTravelArrow) _headerTravelArrow->SetColour(canTravel ? _headerTravelArrowColor : Colour::White());
    // This method runs again and again while the chest may be bouncing. Stopping the loop and
    // restoring the scale first keeps a new bounce from starting at a half-grown size, and leaves
    // the chest still when it is not ready.
    _chestBounce.Kill();
    _chestButton->Owner().SetLocalScale(Vec3(1));
    if (_runner->IsChestReady())
        _chestBounce = Tween::Scale(this, &_chestButton->Owner(), 1.12f, 0.45f)
                           .Ease(Ease::InOutSine)
                           .Loops(Tween::Forever, Loop::Yoyo);
}

void InGameTasksWindow::OnTaskSelected(const InGameTask& task) {
    // An open task cannot be collected, so the click closes the window and has the runner point
    // the task out.
    if (!_runner->IsCompleted(task)) {
        TryClose();
        _runner->Ping(task);
        return;
    }
    InGameTaskItem* card = CardOf(task);
    if (!card) return;
    // The position and the strategy must be set before TryCollect, which receives the window
    // itself. Left unset, they would still hold the values of the last card or chest.
    _startPosition = card->Owner().Position();
    _strategy = _default.get();
    if (!_runner->TryCollect(task, *this)) return;
    FlyRawMaterials(_runner->ActualReward(task));
    // From here the card ignores clicks and its refresh loop leaves it alone, so the same card
    // cannot be collected twice while it flies off.
    card->IsTransition = true;
    RemoveCard(card).Within(&_removals);
}

void InGameTasksWindow::FlyRawMaterials(const SuppliesAmountSDictionary& reward) {
    // Only wood, rocks and iron fly to the box; other rewards are skipped. Without a box no flight
    // is created at all.
    if (!AimAtExtraBox(*_extraSupplies, *_camera, *_extraSupplyTarget)) return;
    for (const auto& [type, amount] : reward) {
        if (type != SupplyType::Wood && type != SupplyType::Rocks && type != SupplyType::Iron) continue;
        _flights.push_back(_strategy->Create(type, amount, _startPosition, true, *_extraSupplyTarget, {}));
    }
}

void InGameTasksWindow::RefreshSliderParticles() {
    if (!_sliderParticles) return;
    const float fill = _progress->Fill();
    Object& particles = _sliderParticles->Owner();
    // The sparks sit on the moving edge of the fill, so they are hidden when the bar is empty or
    // full. On a bar 400 wide, a fill of 0.25 puts them at x = 100.
    particles.SetActive(fill > 0 && fill < 1);
    const Rect& bar = _progress->GetRect();
    if (auto* rect = particles.Get<Rect>()) rect->SetAnchoredPosition({bar.Width() * fill, rect->AnchoredPosition().y});
}

// The bar's frame lights up once, there and back.
Task<> InGameTasksWindow::FlashBar() {
    auto* frame = _progress->Owner().Parent() ? _progress->Owner().Parent()->GetInParents<Graphic>() : nullptr;
    if (!frame) co_return;
    const Colour from = frame->GetColour();
    const Colour to = _chestProgressWhite;
    // Each of the two loops takes 0.4 of _scaleDownDuration, so there and back takes 0.8 of it.
    // The second loop plays backwards and ends on the starting colour.
    co_await Tween::Between(&_removals, 0.f, 1.f, _scaleDownDuration * 0.8f * 0.5f,
                            [frame = Ref(frame), from, to](float t) {
                                if (frame) frame->SetColour(from + (to - from) * t);
                            })
        .Ease(Ease::InOutSine)
        .Loops(2, Loop::Yoyo);
}

Task<> InGameTasksWindow::RemoveCard(Ref<InGameTaskItem> card) {
    const InGameTask* task = card->Task();
    // Several cards can be leaving at once, so each removal gets its own number, under which its
    // cleanup is stored.
    const int id = ++_lastRemoval;
    Object& owner = card->Owner();
    auto& cardRect = owner.Require<Rect>();
    // Holds the card's gap in the list while it leaves, then closes it.
    Object& placeholder = Object::Create("Placeholder", &_list->Owner());
    // The placeholder takes over the card's index and size, and only then is the card freed from
    // the layout. The other cards therefore do not jump when it starts to move.
    placeholder.SetSiblingIndex(owner.SiblingIndex());
    auto& gap = placeholder.Add<Rect>();
    const Vec2 cardSize = cardRect.Size();
    gap.SetSize(cardSize);
    cardRect.SetFree(true);
    Ref<Object> kept = &placeholder;
    const Colour frameColour = _progress->Owner().Parent() && _progress->Owner().Parent()->GetInParents<Graphic>()
                                   ? _progress->Owner().Parent()->GetInParents<Graphic>()->GetColour()
                                   : Colour::White();
    // Runs once: at the end, or at once when the window closes first.
    _pendingRemovals[id] = [this, card, task, kept, frameColour] {
        std::erase_if(Items, [task](const auto& item) { return item.first == task; });
        if (kept) Destroy(*kept);
        if (auto* frame = _progress->Owner().Parent() ? _progress->Owner().Parent()->GetInParents<Graphic>() : nullptr)
            frame->SetColour(frameColour);
        if (card) DropCard(*card);
        RefreshChest();
    };
    // Its tweens are the removal's, so that a window that closes or rebuilds stops them with it.
    const float width = _list->Size().x;
    // The runner has already counted the task, while the bar still shows the old state. With a
    // goal of 5 and the third task just collected, the fill runs from 0.4 to 0.6.
    const float from = _progress->Fill();
    const float to =
        static_cast<float>(_runner->GetChestProgress()) / static_cast<float>(std::max(1, _runner->GetChestGoalCount()));
    ParticleImage* trail = card->Trail();
    if (trail) trail->Stop();
    const Ref<ParticleImage> trailRef = trail;
    // Both are offsets from the start of the sequence. If every duration were 0.2 s, the card
    // would be gone at 1.0 s and the bar would start to fill at 0.5 s, while the card is still on
    // its way.
    const float flightEnds =
        _scaleUpDuration + _scaleCardDuration + _reverseMoveDuration + _reverseDelay + _moveDuration;
    const float fillStarts = _scaleUpDuration + _moveDuration + _scaleDownDuration * 0.5f;
    Tween::Scale(&_removals, &owner, _cardScaleValue, _scaleCardDuration * 0.5f).Loops(2, Loop::Yoyo);
    // Insert places parts at absolute times, so they may overlap. The card draws back by 50,
    // waits, then moves right; the two 50s cancel out, so it ends half the list's width plus half
    // its own from its start. A centred card 500 wide in a list 600 wide moves by 550, which puts
    // its left edge at 300, just at the list's right edge.
    Tween::Sequence(&_removals)
        .InsertCallback(0.5f,
                        [trailRef] {
                            if (trailRef) trailRef->Play();
                        })
        .Insert(_scaleUpDuration + _scaleCardDuration,
                Tween::LocalMoveX(&_removals, &owner, owner.LocalPosition().x - 50, _reverseMoveDuration))
        .Insert(_scaleUpDuration + _scaleCardDuration + _reverseMoveDuration + _reverseDelay,
                Tween::LocalMoveX(&_removals, &owner,
                                  owner.LocalPosition().x - 50 + width * 0.5f + cardSize.x * 0.5f + 50, _moveDuration)
                    .Ease(Ease::InBack))
        // Out of the window, it is out of sight.
        .InsertCallback(flightEnds,
                        [card] {
                            if (card) card->Owner().SetActive(false);
                        })
        .InsertCallback(_moveDuration + _scaleUpDuration, [this] { FlashBar().Within(&_removals); })
        .InsertCallback(fillStarts,
                        [this] {
                            _progressLabel->SetText("{0}/{1}", _runner->GetChestProgress(),
                                                    std::max(1, _runner->GetChestGoalCount()));
                        })
        .Insert(fillStarts, Tween::Between(&_removals, from, to, _sliderFillDuration, [this](float fill) {
                                _progress->SetFill(fill);
                                RefreshSliderParticles();
                            }).Ease(Ease::InOutQuad));
    // Waits for whichever ends later, the card's flight or the bar's fill, so the pulse below does
    // not begin while either is still running.
    co_await Delay(std::max(flightEnds, fillStarts + _sliderFillDuration));
    // The bar's green part pulses as the card did.
    co_await Tween::Scale(&_removals, &_progress->Owner(), _cardScaleValue, _scaleCardDuration * 0.5f)
        .Loops(2, Loop::Yoyo);
    // Shrinking the placeholder's height lets the cards below slide up instead of jumping when it
    // is destroyed.
    co_await Tween::Between(&_removals, cardSize.y, 0.f, _scaleDownDuration, [kept, cardSize](float height) {
        if (kept) kept->Require<Rect>().SetSize({cardSize.x, height});
    }).Ease(Ease::InOutQuad);
    // Taking the cleanup out of the map before calling it means that CompleteRemovals cannot run
    // it a second time. If it is no longer there, nothing is left to do.
    if (auto done = _pendingRemovals.extract(id)) done.mapped()();
}

void InGameTasksWindow::OnUpdate() {
    // Drops empty and finished flights so that the list does not grow with each reward.
    std::erase_if(_flights, [](const auto& flight) { return !flight || flight->IsCompleted(); });
}

void InGameTasksWindow::OnChestClicked() {
    if (_isChestCollecting) return;
    // While the chest is not ready, a click only shows what it will hold. Nothing is collected in
    // this method: that waits for the player's choice in the popup.
    if (!_runner->IsChestReady()) {
        _chestElement->Show(_runner->GetChestReward());
        return;
    }
    auto content = std::make_shared<InGameTaskAdsRewardPopupContent>();
    content->Rewards = _runner->GetChestReward();
    content->Callback = [this](bool isAdWatched) { AdsPopupResult(isAdWatched).Within(WhileActive()); };
    _windows->Open(WindowKey::TasksAdsPopup, content);
}

Task<> InGameTasksWindow::AdsPopupResult(bool isAdWatched) {
    // After an ad the popup has already collected the chest, so collecting here again would be
    // wrong and a redraw is enough.
    if (isAdWatched) {
        UpdateWindowUI();
        co_return;
    }
    _isChestCollecting = true;
    // The endless bounce and the opening tween drive the same scale, so the first must stop before
    // the second starts.
    _chestBounce.Kill();
    co_await Tween::Scale(this, &_chestButton->Owner(), 1.3f, ChestOpenSeconds * 0.5f).Loops(2, Loop::Yoyo);
    // Set before TryCollectChest for the same reason as in OnTaskSelected. The chest swells and
    // shrinks over 1 s, collects, and another 1 s passes before the rebuild shows the state that
    // follows, so the chest is busy for about 2 s.
    _startPosition = _chestButton->Owner().Parent()->Position();
    _strategy = _burst.get();
    _runner->TryCollectChest(*this, false);
    co_await Delay(ChestOpenSeconds);
    _isChestCollecting = false;
    UpdateWindowUI();
}

void InGameTaskAdsElement::Set(SupplyType type, int amount, const SuppliesSettings& settings) {
    _originalIcon->SetSprite(settings.GetIcon(type));
    // A supply without an improved icon shows its normal one on both sides, and only the amount
    // differs.
    Sprite* improved = settings.GetImprovedIcon(type);
    _upgradeIcon->SetSprite(improved ? improved : settings.GetIcon(type));
    _originalCountText->SetText(Times(amount));
    _upgradeCountText->SetText(Times(amount * TaskPiggyBankSystem::AdMultiplier));
}

REGISTER(InGameTaskAdsElement);

void InGameTaskAdsRewardPopup::Inject(InGameTasksRunner& runner, SuppliesAttractorFactory& attractors,
                                      const SuppliesSettings& settings) {
    _runner = &runner;
    _settings = &settings;
    _burst = std::make_unique<BurstWithDirectionAttractorFactory>(
        attractors, glm::angleAxis(glm::radians(ChestBurstDegrees), Vec3(0, 0, 1)));
}

Vec3 InGameTaskAdsRewardPopup::StartPosition() const {
    return _popupChest->Position();
}

void InGameTaskAdsRewardPopup::OnCreate() {
    _originalButton->Clicked.Subscribe(this, &InGameTaskAdsRewardPopup::OriginalCollect);
    _adsButton->AdsStarted.Subscribe(this, &InGameTaskAdsRewardPopup::AdsCollect);
    _adsButton->AdsResult.Subscribe(this, [this](bool isWatched) {
        // A watched ad leads on to the collection. Otherwise the locks set by AdsCollect are
        // undone, so the player can try again or take the plain reward.
        if (isWatched) {
            AdsWatched().Within(WhileActive());
            return;
        }
        _originalButton->Interactable = true;
        _isCollecting = false;
        Group().Interactable = true;
    });
}

void InGameTaskAdsRewardPopup::CheckContent() const {
    Window::CheckContent();
    if (!_container || !_elementTemplate || !_popupChest || !_originalButton || !_adsButton)
        throw Error("The chest popup needs a container, an elementTemplate, a popupChest and both buttons");
}

void InGameTaskAdsRewardPopup::BeforeSetActive() {
    // The popup can be opened repeatedly, so the locks and elements of the last showing are
    // cleared first. Without content it opens with no elements.
    _isCollecting = false;
    Group().Interactable = true;
    _originalButton->Interactable = true;
    for (const Ref<InGameTaskAdsElement>& element : _elements)
        if (element) Destroy(element->Owner());
    _elements.clear();
    const auto* content = Content<InGameTaskAdsRewardPopupContent>();
    if (!content) return;
    for (const auto& [type, amount] : content->Rewards) {
        InGameTaskAdsElement& element = Instantiate(_elementTemplate, &_container->Owner());
        element.Set(type, amount, *_settings);
        _elements.push_back(&element);
    }
}

void InGameTaskAdsRewardPopup::AfterAnimationPlay() {
    Group().Interactable = true;
    _bounce.Kill();
    _popupChest->SetLocalScale(Vec3(1));
    _bounce = Tween::Scale(this, _popupChest, 1.1f, 0.45f).Ease(Ease::InOutSine).Loops(Tween::Forever, Loop::Yoyo);
}

void InGameTaskAdsRewardPopup::OriginalCollect() {
    if (_isCollecting) return;
    // Blocks a second click, which would call back twice. The popup collects nothing on this path:
    // false tells the window to do it.
    _isCollecting = true;
    Group().Interactable = false;
    const auto* content = Content<InGameTaskAdsRewardPopupContent>();
    TryClose();
    if (content && content->Callback) content->Callback(false);
}

// Locks the popup as soon as the ad starts, so the plain reward cannot be taken while it plays.
// AdsResult decides what follows.
void InGameTaskAdsRewardPopup::AdsCollect() {
    if (_isCollecting) return;
    _isCollecting = true;
    _originalButton->Interactable = false;
    Group().Interactable = false;
}

// Takes about 3.5 s: 0.5 s for the chest's swell, 1 s of waiting, the collection, then 2 s with
// the popup still open before it closes. The callback comes last, so the window redraws after the
// chest has been collected.
Task<> InGameTaskAdsRewardPopup::AdsWatched() {
    _isCollecting = true;
    Group().Interactable = false;
    _bounce.Kill();
    co_await Tween::Scale(this, _popupChest, 1.3f, 0.25f).Loops(2, Loop::Yoyo);
    co_await Delay(ChestOpenSeconds);
    _runner->TryCollectChest(*this, true);
    co_await Delay(PopupCollectSeconds);
    Group().Interactable = true;
    _isCollecting = false;
    const auto* content = Content<InGameTaskAdsRewardPopupContent>();
    TryClose();
    if (content && content->Callback) content->Callback(true);
}

void InGameTaskPiggyBank::Inject(TaskPiggyBankSystem& bank, InGameTasksRunner& runner, ExtraSupplies& extraSupplies,
                                 CameraController& camera, const SuppliesSettings& settings,
                                 SuppliesAttractorFactory& attractors) {
    _bank = &bank;
    _runner = &runner;
    _extraSupplies = &extraSupplies;
    _camera = &camera;
    _settings = &settings;
    _burst = std::make_unique<BurstWithDirectionAttractorFactory>(attractors);
}

void InGameTaskPiggyBank::OnCreate() {
    _window = Owner().GetInParents<InGameTasksWindow>();
    _adsButton->AdsResult.Subscribe(this, &InGameTaskPiggyBank::OnAdResult);
    // The group's visibility depends on the block's id, so it is read again when a chest is
    // collected.
    _runner->ChestCollected.Subscribe(this, &InGameTaskPiggyBank::Refresh);
    _bank->TaskCollected.Subscribe(
        this, [this](const SuppliesAmountSDictionary& delivered) { FlyShares(delivered).Within(WhileActive()); });
}

// Takes the supplies by value, because the coroutine uses them after a delay, when the event's own
// argument may no longer exist.
Task<> InGameTaskPiggyBank::FlyShares(SuppliesAmountSDictionary delivered) {
    // The start is read before the delay, since the card may move off or be destroyed during it.
    // Without a card the flights start at the supply target itself.
    const InGameTaskItem* card = _bank->LastTask && _window ? _window->CardOf(*_bank->LastTask) : nullptr;
    const Vec3 from = card ? card->Owner().Position() : _supplyTarget->Position();
    // The reward's own flight goes first.
    co_await Delay(1);
    for (const auto& [type, amount] : delivered)
        _flights.push_back(_burst->Create(type, _bank->ShareOf(amount), from, true, *_supplyTarget, [this](int) {
            // Several flights can land close together. A pulse that is still running is left to
            // finish, so the target does not start to grow again from a size in between.
            if (!_pulse.IsActive())
                _pulse = Tween::Scale(this, _supplyTarget, 1.2f, 0.15f).Ease(Ease::InOutQuad).Loops(4, Loop::Yoyo);
            Refresh();
        }));
}

void InGameTaskPiggyBank::CheckContent() const {
    if (!_progressText || !_adsButton || !_normal || !_improved || !_itemTemplate || !_supplyTarget ||
        !_extraSupplyTarget)
        throw Error("The piggy bank needs its progressText, adsButton, containers, itemTemplate and targets");
}

void InGameTaskPiggyBank::Refresh() {
    // Hidden through its alpha in the first block, so this does not switch the object itself off.
    if (_group) _group->Alpha = _runner->CurrentBlockId() != 0 ? 1.f : 0.f;
    _progressText->SetText("{0}/{1}", _bank->CompletedTasksCount, _bank->CurrentTarget());
    // The counter and the ad button take turns: the count is shown until the reward is ready, then
    // the button replaces it.
    _progressText->Owner().SetActive(!_bank->IsRewardReady);
    _adsButton->Owner().SetActive(_bank->IsRewardReady);
    for (Ref<Object>& item : _items)
        if (item) Destroy(*item);
    _items.clear();
    for (const auto& [type, amount] : _bank->CollectedSupplies) {
        SupplyItemUIView& normal = Instantiate(_itemTemplate, &_normal->Owner());
        normal.Icon->SetSprite(_settings->GetIcon(type));
        normal.Label->SetText(Times(amount));
        _items.push_back(&normal.Owner());
        // The improved column is filled only once the reward can be claimed. Before that each
        // supply has just its normal entry.
        if (!_bank->IsRewardReady) continue;
        SupplyItemUIView& improved = Instantiate(_itemTemplate, &_improved->Owner());
        Sprite* icon = _settings->GetImprovedIcon(type);
        improved.Icon->SetSprite(icon ? icon : _settings->GetIcon(type));
        improved.Label->SetText(Times(amount * TaskPiggyBankSystem::AdMultiplier));
        _items.push_back(&improved.Owner());
    }
    _normal->Owner().SetActive(!_bank->CollectedSupplies.empty());
    _improved->Owner().SetActive(_bank->IsRewardReady && !_bank->CollectedSupplies.empty());
}

void InGameTaskPiggyBank::OnAdResult(bool isWatched) {
    if (!isWatched) return;
    // Copied before the reward is collected, so the flights below still have the amounts even if
    // collecting empties the bank.
    const SuppliesAmountSDictionary kept = _bank->CollectedSupplies;
    // A refused collection ends here, so no flight is shown for a reward that was not given.
    if (!_bank->TryCollectReward()) return;
    if (AimAtExtraBox(*_extraSupplies, *_camera, *_extraSupplyTarget))
        for (const auto& [type, amount] : kept)
            _flights.push_back(_burst->Create(type, amount, _supplyTarget->Position(), true, *_extraSupplyTarget, {}));
    Refresh();
}

void InGameTaskPiggyBank::OnUpdate() {
    std::erase_if(_flights, [](const auto& flight) { return !flight || flight->IsCompleted(); });
}

} // namespace greenhold::settlement
