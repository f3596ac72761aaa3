/*
 * Binds the settlement's task services into the container and plays the tooltip that announces a
 * finished task. The analytics, feedback and tooltip services act when the runner raises an event,
 * while the badge polls the runner on its tick instead. The installers hand their assigned data on
 * by reference. The tooltip needs no caller once it is instantiated: it starts its own animation
 * and destroys its object at the end.
 */
#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Widget.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/tasks/InGameTasks.h"
#include "game/settlement/tasks/TaskKinds.h"
#include "game/settlement/tasks/TaskPiggyBank.h"
#include "game/settlement/tasks/TasksWindow.h"

namespace greenhold::settlement {
namespace {

// Owned by the settlement context.
class InGameTasksAnalytics : public Service {
public:
    explicit InGameTasksAnalytics(InGameTasksRunner& runner) {
        runner.TaskCollected.Subscribe(this,
                                       [](const InGameTask& task) { CustomEvents::CollectTask(task.AnalyticsName()); });
        // A new block is reported task by task, so a block with three active tasks sends three
        // activation events.
        runner.NewTasksBlockSet.Subscribe(this, [&runner] {
            for (const InGameTask* task : runner.Active()) CustomEvents::TaskActivated(task->AnalyticsName());
        });
        runner.ChestCollected.Subscribe(this, [](int block) { CustomEvents::TasksChestCollected(block); });
    }
};

// Owned by the settlement context.
class InGameTasksFeedbacks : public Service {
public:
    InGameTasksFeedbacks(InGameTasksRunner& runner, Feedbacks& feedbacks) {
        runner.TaskCollected.Subscribe(this, [&feedbacks] { feedbacks.Play(FeedbackType::TaskReward); });
        runner.NewTasksBlockSet.Subscribe(this, [&feedbacks] { feedbacks.Play(FeedbackType::ChestRewardTasksWindow); });
    }
};

// Shows "task completed" over the main panel each time a task is done. Owned by the settlement context.
class InGameTaskTooltipTracker : public Service, public IInitializable {
public:
    InGameTaskTooltipTracker(const InGameTasksSettings& settings, InGameTasksRunner& runner, WindowsManager& windows)
        : _settings(settings), _windows(windows) {
        runner.NewTaskCompleted.Subscribe(this, &InGameTaskTooltipTracker::Show);
    }

    // Until this has run, _panel is empty and Show does nothing, so a task completed earlier gets
    // no tooltip.
    void Initialize() override { _panel = &_windows.GetWindow(WindowKey::MainPanel); }

private:
    // The copy goes under the parent of the panel's object, which makes it a sibling of the panel
    // and not its child. Settings without a prefab simply mean no tooltip.
    void Show() {
        if (_panel && _settings.TaskCompletedTooltipPrefab)
            Instantiate(_settings.TaskCompletedTooltipPrefab, _panel->Owner().Parent());
    }

    const InGameTasksSettings& _settings;
    WindowsManager& _windows;
    Ref<Window> _panel;
};

// Marks the main panel's tasks button while a task or the chest waits to be collected. Owned by the settlement
// context.
class TasksBadge : public Service, public ITickable {
public:
    TasksBadge(InGameTasksRunner& runner, MainPanelNotificationTracker& badges) : _runner(runner), _badges(badges) {}

    // The chest is asked first, and the search stops at the first task that can be collected. The
    // flag is only raised here: when nothing waits, the tick leaves the badge as it is.
    void Tick() override {
        const bool isWaiting = _runner.IsChestReady() || std::ranges::any_of(_runner.Active(), [this](auto* task) {
                                   return _runner.CanCollect(*task);
                               });
        if (isWaiting) _badges.SetFlag(WindowKey::TasksWindow, true, NotificationType::Default);
    }

private:
    InGameTasksRunner& _runner;
    MainPanelNotificationTracker& _badges;
};

class InGameTasksInstaller : public Installer {
public:
    void Validate() const {
        if (!_settings) throw Error("'settings' is missing");
    }

private:
    void Install(Container& container) override {
        // Dereferences _settings, so Validate's condition must hold before this runs. The
        // reference wrapper avoids a copy, and the tooltip tracker keeps that reference, so the
        // settings must outlive it.
        container.Bind<InGameTasksRunner>(std::cref(*_settings)).WithOrder(InGameTasksRunner::Order);
        container.Bind<InGameTasksSaveBehaviour>();
        container.Bind<InGameTaskTooltipTracker>(std::cref(*_settings));
        // This service and the analytics do their work through subscriptions made in their
        // constructors, so they must be created even if nobody asks for them.
        container.Bind<InGameTasksFeedbacks>().NonLazy();
        container.Bind<InGameTasksAnalytics>().NonLazy();
        container.Bind<TasksBadge>();
        container.Bind<TaskGuide>();
    }

    const InGameTasksSettings* _settings = nullptr;

    DESCRIBE(InGameTasksInstaller, (Installer), _settings);
};

class TaskPiggyBankInstaller : public Installer {
public:
    void Validate() const {
        if (!_data) throw Error("'data' is missing");
    }

private:
    void Install(Container& container) override {
        container.Bind<TaskPiggyBankSystem>(std::cref(*_data)).NonLazy();
        container.Bind<TaskPiggyBankSaveBehaviour>();
    }

    const TaskPiggyBankData* _data = nullptr;

    DESCRIBE(TaskPiggyBankInstaller, (Installer), _data);
};

REGISTER(InGameTasksInstaller);
REGISTER(TaskPiggyBankInstaller);

} // namespace

REGISTER(InGameTaskCompletedTooltip);

void InGameTaskCompletedTooltip::OnCreate() {
    // Tied to the tooltip, so the animation does not go on after its object is gone.
    Play().Within(this);
}

// The steps run one after another: 0.35 s to fade in, 1 s to read, 0.35 s to rise and 0.35 s to
// fade out, about 2.05 s in all. All of them use real time, so the tooltip still comes and goes
// while game time is slowed or stopped.
Task<> InGameTaskCompletedTooltip::Play() {
    constexpr float Seconds = 0.35f;
    _canvasGroup->Alpha = 0;
    _panel->SetAnchoredPosition(_defPos);
    co_await Tween::To(this, _canvasGroup, &CanvasGroup::Alpha, 1.f, Seconds).Unscaled();
    co_await RealDelay(1);
    co_await Tween::To(this, _panel, &Rect::AnchoredPosition, &Rect::SetAnchoredPosition, Vec2{0, RaisedY}, Seconds)
        .Unscaled();
    co_await Tween::To(this, _canvasGroup, &CanvasGroup::Alpha, 0.f, Seconds).Unscaled();
    // Each completed task instantiates a new tooltip, so without this they would pile up under the
    // panel's parent.
    Destroy(Owner());
}

void InGameTaskCompletedTooltip::CheckContent() const {
    if (!_panel || !_canvasGroup) throw Error("It needs a panel and a canvasGroup");
}

} // namespace greenhold::settlement
