#pragma once

#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/devtools/saves/DevSavesApi.h"

namespace greenhold {

// A turning picture, and a line beside it while the list loads.
class LoadingIndicator : public Component {
public:
    void Show(const std::string& message);
    void Hide();

private:
    Task<> Turn();

    Ref<Object> _spinner;
    Ref<Text> _label;
    Scope _turning{this};

    DESCRIBE(LoadingIndicator, (Component), _spinner, _label);
};

// One archive of the service, and the button that makes it the saves of this machine.
class DevSavesRow : public Component {
public:
    void Show(DevSavesAPI& api, std::string name);

private:
    Task<> Download();

    Ref<Text> _label;
    Ref<Button> _downloadButton;
    Ref<Text> _downloadLabel;
    Ref<LoadingIndicator> _loading;

    DevSavesAPI* _api = nullptr;
    std::string _name;
    bool _isDownloading = false;

    DESCRIBE(DevSavesRow, (Component), _label, _downloadButton, _downloadLabel, _loading);
};

// The archives of the service, with the tester's ID and whether to list only that tester's.
class ListPanel : public Component {
public:
    // Starts a new load of the list.
    void UpdateList();

    // The rows' total height, once they are laid out.
    Event<float> ItemsLoaded;

private:
    void OnCreate() override;
    Task<> Update();
    void ShowNames(const std::vector<std::string>& names);

    Ref<Object> _items;
    Ref<LoadingIndicator> _loading;
    Ref<TextField> _idField;
    Ref<Toggle> _selfToggle;
    TemplateOf<DevSavesRow> _rowTemplate;

    DevSavesAPI _api;
    Scope _updating{this};

    DESCRIBE(ListPanel, (Component), _items, _loading, _idField, _selfToggle, _rowTemplate);
};

// The window of the saves on the service, shown at start-up.
class DevSavesWindow : public Component {
public:
    Event<> Closed;

private:
    void OnCreate() override;

    Ref<Button> _closeButton;

    DESCRIBE(DevSavesWindow, (Component), _closeButton);
};

// The cheat panel's button that sends the saves of this game to the service.
class UploadButton : public Button {
public:
    // Outside a scene with saves, the files go as they are.
    void Inject(SavesDispatcher* dispatcher, ISaveLoad* saves) {
        _dispatcher = dispatcher;
        _saves = saves;
    }
    void Click() override;
    bool IsHeard() const override { return true; }

private:
    Task<> Upload();
    Task<> Spin();

    Ref<Image> _picture;
    Sprite* _idleSprite = nullptr;
    Sprite* _busySprite = nullptr;

    SavesDispatcher* _dispatcher = nullptr;
    ISaveLoad* _saves = nullptr;
    DevSavesAPI _api;
    bool _isUploading = false;
    Scope _spinning{this};

    DESCRIBE(UploadButton, (Button), _picture, _idleSprite, _busySprite);
};

} // namespace greenhold
