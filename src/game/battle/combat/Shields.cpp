#include "game/battle/combat/Shields.h"

namespace greenhold::battle {

namespace {
// What a shield keeps after a hit is worthless below this.
constexpr float SpentShield = 0.1f;
constexpr float Impenetrable = 1073741824.f;
} // namespace

void UnitShield::AddShield(ShieldInfo shield) {
    if (Shields.empty()) FirstShieldAdded.Raise();
    if (const auto same = Shields.find(shield.Armor); same != Shields.end())
        same->second.Health += shield.Health;
    else
        Shields.emplace(shield.Armor, shield);
}

bool UnitShield::ModifyDamage(float incoming, float& reaching) {
    if (Shields.empty()) {
        reaching = incoming;
        return false;
    }
    float passed = 0;
    while (incoming > 0 && !Shields.empty()) {
        const auto strongest = std::prev(Shields.end());
        ShieldInfo& shield = strongest->second;
        const float absorbed = incoming * shield.Armor;
        if (absorbed <= shield.Health) {
            shield.TakeDamage(absorbed);
            passed += incoming - absorbed;
            incoming = 0;
            if (shield.Health <= SpentShield) Shields.erase(strongest);
        } else {
            // It broke after meeting this much of the hit, and let its own share of that through.
            const float reach = shield.Health / shield.Armor;
            passed += reach - shield.Health;
            incoming -= reach;
            Shields.erase(strongest);
        }
    }
    if (Shields.empty()) AllShieldsDestroyed.Raise();
    reaching = incoming >= 0 ? passed + incoming : passed;
    return true;
}

void UnitShield::SetImpenetrable() {
    for (auto& [armor, shield] : Shields) shield.Health = Impenetrable;
}

} // namespace greenhold::battle
