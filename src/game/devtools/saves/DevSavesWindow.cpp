/*
 * Shows the service's archives as rows that can each be downloaded, and runs the button that
 * uploads the current saves. `ListPanel` fetches the names and makes a row for each, lending it
 * the panel's own `DevSavesAPI`. Work that may be cut short runs in a scope: cancelling it stops a
 * spinner or drops an outdated load of the list. Flags keep a second click from starting a
 * download or upload that is still under way.
 */
#include "game/devtools/saves/DevSavesWindow.h"

#include "engine/async/Waits.h"
#include "engine/ui/Rect.h"

namespace greenhold {

REGISTER(LoadingIndicator);
REGISTER(DevSavesRow);
REGISTER(ListPanel);
REGISTER(DevSavesWindow);
REGISTER(UploadButton);

namespace {

constexpr float SpinStepSeconds = 0.016f;
constexpr float SpinStepDegrees = 10;

// Turns the object a step at a time, for as long as the scope lets it.
Task<> SpinSteps(Scope*, Ref<Object> object) {
    // The angle runs from 0 to 350 and wraps, so a turn takes 36 steps, or about 0.58 seconds at
    // the least.
    for (float degrees = 0;; degrees = degrees + SpinStepDegrees >= 360 ? 0 : degrees + SpinStepDegrees) {
        object->SetLocalRotation(glm::angleAxis(glm::radians(-degrees), Axis::Forward));
        co_await RealDelay(SpinStepSeconds);
    }
}

} // namespace

void LoadingIndicator::Show(const std::string& message) {
    _label->SetText(message);
    _label->Owner().SetActive(!message.empty());
    Owner().SetActive(true);
    // Showing twice without hiding would otherwise leave two loops turning the same picture.
    _turning.CancelWork();
    SpinSteps(&_turning, _spinner);
}

void LoadingIndicator::Hide() {
    _turning.CancelWork();
    Owner().SetActive(false);
}

void DevSavesRow::Show(DevSavesAPI& api, std::string name) {
    _api = &api;
    _name = std::move(name);
    std::string shown = _name;
    // Only the shown text loses ".zip", wherever it stands; `_name` stays whole, as the service is
    // asked for it.
    for (std::size_t at; (at = shown.find(".zip")) != std::string::npos;) shown.erase(at, 4);
    _label->SetText(shown);
    Owner().SetName(shown);
    _downloadButton->Clicked.Subscribe(this, [this] {
        if (!_isDownloading) Download();
    });
}

Task<> DevSavesRow::Download() {
    _isDownloading = true;
    _downloadLabel->Owner().SetActive(false);
    // An empty message hides the indicator's label and leaves just the turning picture in place of
    // the button's text.
    _loading->Show("");
    co_await _api->DownloadFileAndUnpack(_name);
    _loading->Hide();
    _downloadLabel->Owner().SetActive(true);
    _isDownloading = false;
}

void ListPanel::OnCreate() {
    _loading->Hide();
    // The field and the toggle take their stored values before anything listens to them, so
    // filling them in neither writes the preferences nor loads the list twice.
    _idField->SetText(DevSavesAPI::GetID());
    _idField->Changed.Subscribe(this, [](const std::string& id) { DevSavesAPI::SetID(id); });
    _selfToggle->SetOnSilently(DevSavesAPI::GetSelf());
    _selfToggle->Changed.Subscribe(this, [this](bool self) {
        DevSavesAPI::SetSelf(self);
        UpdateList();
    });
    UpdateList();
}

void ListPanel::UpdateList() {
    // Two quick flips of the toggle would otherwise run two loads at once, and both could add
    // their rows.
    _updating.CancelWork();
    Update().Within(&_updating);
}

Task<> ListPanel::Update() {
    for (Object* row : _items->Children()) Destroy(*row);
    _loading->Show("Loading...");
    const std::optional<std::vector<std::string>> names = co_await _api.FetchFileList();
    _loading->Hide();
    // A failed fetch is shown as an empty list.
    ShowNames(names.value_or(std::vector<std::string>{}));
    // The new rows have no final size until a layout has run, so their heights are summed a frame
    // later: three rows of 80 raise 240.
    co_await NextFrame();
    float height = 0;
    for (Object* row : _items->Children())
        if (row->IsActive()) height += row->Require<Rect>().LocalArea().Size().y;
    ItemsLoaded.Raise(height);
}

void ListPanel::ShowNames(const std::vector<std::string>& names) {
    // The service ends its list with a blank name, which must not become a row.
    for (const std::string& name : names)
        if (name.find_first_not_of(" \t\r\n") != std::string::npos)
            Instantiate(_rowTemplate, _items.Get()).Show(_api, name);
}

void DevSavesWindow::OnCreate() {
    _closeButton->Clicked.Subscribe(this, [this] { Closed.Raise(); });
}

void UploadButton::Click() {
    Button::Click();
    if (!_isUploading) Upload();
}

Task<> UploadButton::Upload() {
    _isUploading = true;
    try {
        // Either pointer may be null, and its step is then left out.
        if (_dispatcher) _dispatcher->OnAppSave();
        if (_saves) _saves->PushSaves();
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): the files are sent with what they hold
    }
    _picture->SetSprite(_busySprite);
    SpinSteps(&_spinning, &_picture->Owner());
    co_await _api.PackAndUploadFile();
    _spinning.CancelWork();
    // Cancelling stops the picture at whatever angle it had reached, so it is set upright again.
    _picture->Owner().SetLocalRotation(NoRotation);
    _picture->SetSprite(_idleSprite);
    _isUploading = false;
}

} // namespace greenhold
