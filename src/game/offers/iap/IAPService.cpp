/*
 * Plays the in-app store on the device itself and keeps its two lists, the products bought and
 * those still owed to the game. A purchase asks the player or takes a preset answer, enters both
 * lists, has them saved through the change event and only then is announced. It stays owed until
 * the game finishes the transaction; what is still owed at a start is announced again one frame
 * after initialisation. The installer binds the catalogue, the store and the saves.
 */
#include "game/offers/iap/IAPService.h"

#include <algorithm>

#include "engine/assets/Content.h"
#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/localization/LocalizationStrings.h"

namespace greenhold {

NEEDS_CONTENT("templates/offers/store-confirmation");

REGISTER(StoreConfirmation);

namespace {

// The constructor of the store reads under these two keys and IAPServiceSaves writes under them,
// so both sides must keep the same names and the same save group.
constexpr const char* PurchasedProductsKey = "iap_purchased_products";
constexpr const char* OwedProductsKey = "iap_owed_products";

bool StoreHolds(const std::vector<std::string>& list, std::string_view id) {
    return std::ranges::find(list, id) != list.end();
}

} // namespace

Task<bool> StoreConfirmation::Ask(const IAPProductData* product, std::string price) {
    _title->SetText(Localize(product->Title.Key));
    _question->SetText(Localize("store_confirm_question", price));
    Tween::Scale(this, _box, 1.f, 0.2f).From(0.85f).Ease(Ease::OutBack).Unscaled();
    // Stays empty until one of the buttons is clicked, which tells "no answer yet" from "no".
    std::optional<bool> answer;
    _buyButton->Clicked.Subscribe(this, [&answer] { answer = true; });
    _cancelButton->Clicked.Subscribe(this, [&answer] { answer = false; });
    co_await Until([&answer] { return answer.has_value(); });
    co_return *answer;
}

LocalIAPService::LocalIAPService(const IAPProductsContainer& catalogue, ISaveLoad& saves) : _catalogue(catalogue) {
    // The store knows its purchases before anyone asks: the offers hand them to the golem as they initialise.
    LoadSaves(saves.Load(PurchasedProductsKey, std::vector<std::string>{}, SaveGroup::IAP),
              saves.Load(OwedProductsKey, std::vector<std::string>{}, SaveGroup::IAP));
    // A developer's way past the question, for scripts and tours: 0 asks, 1 buys, 2 cancels and 3 fails.
    AddCheat(this, "store-answer", [this](int answer) {
        // Numbers outside the enum are ignored and the earlier answer stays.
        if (answer >= 0 && answer <= static_cast<int>(LocalStoreAnswer::Fail))
            Answer = static_cast<LocalStoreAnswer>(answer);
    });
    AddCheat(this, "store-connected", [this](bool connected) { Connected = connected; });
    AddCheat(this, "store-restore", [this] { RestorePurchases(); });
}

void LocalIAPService::Initialize() {
    DeliverOwed();
}

void LocalIAPService::LoadSaves(std::vector<std::string> purchased, std::vector<std::string> owed) {
    _purchased = std::move(purchased);
    _owed = std::move(owed);
}

void LocalIAPService::PurchaseProduct(const std::string& productId) {
    // One purchase at a time. A request made meanwhile is dropped, not queued, and raises no
    // event.
    if (!_purchasing.IsDone()) {
        Log::Warning("[Store] {} waits: another purchase is under way", productId);
        return;
    }
    _purchasing = Purchase(productId);
}

// The id is taken by value because the task runs on after the caller's string may have gone.
Task<> LocalIAPService::Purchase(std::string productId) {
    const IAPProductData* product = _catalogue.Find(productId);
    if (!product || !Connected) {
        // Even an immediate failure waits a frame, so the caller never gets its answer from inside
        // its own call.
        co_await NextFrame();
        const std::string reason = product ? "no connection" : "no such product";
        Log::Warning("[Store] {} fails: {}", productId, reason);
        co_return OnPurchaseFailed.Raise(productId, reason);
    }
    // A preset Cancel or Fail leaves this false, shows no question and ends as a failed purchase
    // below.
    bool yes = Answer == LocalStoreAnswer::Buy;
    if (Answer == LocalStoreAnswer::AskThePlayer) {
        StoreConfirmation& question = Instantiate(Content::Load<Template>("templates/offers/store-confirmation"),
                                                  &Global<World>().ActiveScene().Root())
                                          .Require<StoreConfirmation>();
        _confirmation = &question.Owner();
        // The metadata is there for certain: the product was found in the catalogue above, and
        // that lookup is the only way it can be missing.
        yes = co_await question.Ask(product, GetProductMetadata(productId)->LocalizedPriceString);
        // The reference is cleared first, so IsAsking is already false while the question is
        // destroyed.
        Destroy(*std::exchange(_confirmation, nullptr));
    }
    co_await NextFrame();
    if (!yes) co_return OnPurchaseFailed.Raise(productId, Answer == LocalStoreAnswer::Fail ? "failed" : "cancelled");
    Succeed(productId, false);
}

void LocalIAPService::Succeed(const std::string& productId, bool isRestore) {
    // An id stands once in each list. A consumable bought again is already among the purchased,
    // but becomes owed anew.
    if (!StoreHolds(_purchased, productId)) _purchased.push_back(productId);
    if (!StoreHolds(_owed, productId)) _owed.push_back(productId);
    // Raised before the success, so that the lists are handed to the saves before the game starts
    // to give anything.
    Changed.Raise();
    OnPurchaseSucceeded.Raise(productId, isRestore);
}

void LocalIAPService::FinishTransaction(const std::string& productId) {
    // Finishing an id that isn't owed changes nothing and causes no write.
    if (std::erase(_owed, productId) > 0) Changed.Raise();
}

Task<> LocalIAPService::DeliverOwed() {
    // The game's services have all initialised by the next frame, and listen.
    co_await NextFrame();
    // Walks a copy: a listener may call FinishTransaction at once, which erases from the list
    // itself.
    for (const std::string& productId : std::vector(_owed)) {
        Log::Info("[Store] {} was bought and is still owed", productId);
        OnPurchaseSucceeded.Raise(productId, false);
    }
}

void LocalIAPService::RestorePurchases() {
    // Put off even with a delay of zero, so the answers come after this call has returned.
    AfterReal(this, 0, [this] {
        // A copy again, since listeners run inside the loop and may lead to changes in the list.
        // Consumables and ids that the catalogue no longer has are passed over.
        for (const std::string& productId : std::vector(_purchased))
            if (const IAPProductData* product = _catalogue.Find(productId);
                product && product->ProductType == StoreProductType::NonConsumable)
                Succeed(productId, true);
    });
}

std::optional<ProductMetadata> LocalIAPService::GetProductMetadata(std::string_view productId) const {
    const IAPProductData* product = _catalogue.Find(productId);
    if (!product) return std::nullopt;
    double price = 0;
    std::string digits;
    for (const char c : product->Price)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    // "$4.99" gives 4.99; a written price without digits or points leaves 0.
    if (!digits.empty()) price = std::strtod(digits.c_str(), nullptr);
    return ProductMetadata{product->Price, price};
}

IAPServiceSaves::IAPServiceSaves(IIAPService& store, ISaveLoad& saves) : _store(store), _saves(saves) {
    // Every change of either list is written at once, without waiting for the app's own save.
    _store.Changed.Subscribe(this, &IAPServiceSaves::OnAppSave);
}

LoadingResultType IAPServiceSaves::Load() {
    // The store read its purchases as it was made.
    return LoadingResultType::OK;
}

void IAPServiceSaves::OnAppSave() {
    // Both lists are written together, so a purchase and its debt to the game go out in the same
    // call.
    _saves.Save(PurchasedProductsKey, _store.PurchasedProducts(), SaveGroup::IAP);
    _saves.Save(OwedProductsKey, _store.OwedProducts(), SaveGroup::IAP);
}

// Binds the catalogue, the local store and its saves.
class IAPInstaller : public Installer {
public:
    void Validate() const {
        if (!_catalogue) throw Error("catalogue is needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_catalogue);
        container.Bind<LocalIAPService>().NonLazy();
        // Nothing else here asks for the saves, so they are made at once; otherwise no one would
        // listen to the store's changes.
        container.Bind<IAPServiceSaves>().NonLazy();
    }

    IAPProductsContainer* _catalogue = nullptr;

    DESCRIBE(IAPInstaller, (Installer), _catalogue);
};

REGISTER(IAPInstaller);

} // namespace greenhold
