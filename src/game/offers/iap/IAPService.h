#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/offers/OfferData.h"

namespace greenhold {

class Button;
class Text;

// A price as the store tells it, in the player's money.
struct ProductMetadata {
    std::string LocalizedPriceString;
    double LocalizedPrice = 0;
};

// The in-app store. It answers through its events, on a later frame. A success comes once the product id is in
// `PurchasedProducts`, and stays owed until the game says, with `FinishTransaction`, that it has given and written what
// was bought: a game that ends before that is told of the purchase again at its next start.
class IIAPService {
public:
    virtual ~IIAPService() = default;

    virtual void PurchaseProduct(const std::string& productId) = 0;
    // What has been bought, in the order bought; it only grows.
    virtual const std::vector<std::string>& PurchasedProducts() const = 0;
    // The saved purchases, once, as the scene starts; and the purchases still owed to the game.
    virtual void LoadSaves(std::vector<std::string> purchased, std::vector<std::string> owed) = 0;
    virtual const std::vector<std::string>& OwedProducts() const = 0;
    virtual void FinishTransaction(const std::string& productId) = 0;
    // Tells again of every non-consumable bought before; the store asks its player before it does.
    virtual void RestorePurchases() = 0;
    virtual bool SupportsProductMetadata() const = 0;
    virtual std::optional<ProductMetadata> GetProductMetadata(std::string_view productId) const = 0;
    virtual bool IsConnected() const = 0;

    // With the product id and whether it is a restored purchase.
    Event<const std::string&, bool> OnPurchaseSucceeded;
    // Also when the player said no: with the product id and why.
    Event<const std::string&, const std::string&> OnPurchaseFailed;
    // After `PurchasedProducts` or `OwedProducts` changed, so that they are written.
    Event<> Changed;
};

// How the local store answers, for tests and the developer's cheats.
enum class LocalStoreAnswer { AskThePlayer, Buy, Cancel, Fail };
DESCRIBE_ENUM(LocalStoreAnswer, AskThePlayer, Buy, Cancel, Fail);

// The store of this build: it sells the catalogue's products at the prices written there, charges nothing, and asks
// the player with a plain confirmation that says so. A purchase is reported a frame after the player's yes. It
// restores only when asked, never at a start, where a restore would start the passes again.
class LocalIAPService : public Service, public IIAPService, public IInitializable {
public:
    LocalIAPService(const IAPProductsContainer& catalogue, ISaveLoad& saves);

    void Initialize() override;

    void PurchaseProduct(const std::string& productId) override;
    const std::vector<std::string>& PurchasedProducts() const override { return _purchased; }
    void LoadSaves(std::vector<std::string> purchased, std::vector<std::string> owed) override;
    const std::vector<std::string>& OwedProducts() const override { return _owed; }
    void FinishTransaction(const std::string& productId) override;
    void RestorePurchases() override;
    bool SupportsProductMetadata() const override { return GivesMetadata; }
    std::optional<ProductMetadata> GetProductMetadata(std::string_view productId) const override;
    bool IsConnected() const override { return Connected; }

    const IAPProductsContainer& Catalogue() const { return _catalogue; }
    // Whether the confirmation of a purchase shows now.
    bool IsAsking() const { return static_cast<bool>(_confirmation); }

    // The faults and answers of a real store, for tests.
    LocalStoreAnswer Answer = LocalStoreAnswer::AskThePlayer;
    bool Connected = true;
    bool GivesMetadata = true;

private:
    Task<> Purchase(std::string productId);
    Task<> DeliverOwed();
    void Succeed(const std::string& productId, bool isRestore);

    const IAPProductsContainer& _catalogue;
    std::vector<std::string> _purchased;
    std::vector<std::string> _owed;
    Ref<Object> _confirmation;
    Task<> _purchasing;
};

// The plain question of the local store: "templates/offers/store-confirmation".
class StoreConfirmation : public Component {
public:
    // True for the player's yes.
    Task<bool> Ask(const IAPProductData& product, const std::string& price);

private:
    Ref<Text> _question;
    Ref<Text> _title;
    Ref<Button> _buyButton;
    Ref<Button> _cancelButton;
    Ref<Object> _box;

    DESCRIBE(StoreConfirmation, (Component), _question, _title, _buyButton, _cancelButton, _box);
};

// The purchased products and those still owed, in `IAP`; written at every change, so that a kill cannot lose one.
class IAPServiceSaves : public Service, public ISaveBehaviour {
public:
    IAPServiceSaves(IIAPService& store, ISaveLoad& saves);

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    IIAPService& _store;
    ISaveLoad& _saves;
};

} // namespace greenhold
