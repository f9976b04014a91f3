/*
 * Defines the screen descriptors, each from a group name and a prefab path, and a table that makes
 * them reachable by field name. Code that knows its screen uses the constant directly; code that
 * has only a name goes through ByName, which searches the list from All. A new screen needs its
 * declaration in the header, its definition here and a row in All. Without the row the constant
 * still works, but no lookup by name finds it.
 */
#include "core/UIType.h"

// The strings are data that must match the resources, so they stay as spelled even where field,
// group and path disagree.
const GameAsset UIType::Dating2UI("Common", "Prefabs/Common/DaTing");
const GameAsset UIType::EarnChipsPopup("Common", "Prefabs/NewUI/EarnChipsPopup");
const GameAsset UIType::PlayerHeadPicUI("Common", "Prefabs/Common/PlayerHeadPicUICtrl");
// The spaces belong to the path.
const GameAsset UIType::moreGameUI("Common", "Prefabs/NewUI/More Game Popup");
// Field and prefab differ in name here: a search for RaltoYaZhu does not lead to the prefab file,
// BingoYaZhuUI does.
const GameAsset UIType::RaltoYaZhu("Brevo", "Prefabs/Ralto/UI/BingoYaZhuUI");
const GameAsset UIType::RaltoMainGame("Brevo", "Prefabs/Ralto/UI/BingoGame");
// The field has one m and the path two. ByName expects the field's spelling, "RaltoSumary".
const GameAsset UIType::RaltoSumary("Brevo", "Prefabs/Ralto/UI/RaltoSummary");
const GameAsset UIType::RaltoShop("Brevo", "Prefabs/Ralto/UI/BingoShopUI");
const GameAsset UIType::VdioBingoMainGame("VdioBingo", "Prefabs/Ralto/VdioBingo/VdioBingoGame");
const GameAsset UIType::VdioBingoSetUI("VdioBingo", "Prefabs/Ralto/VdioBingo/VdioBingoSetUI");
const GameAsset UIType::RaltoSetUI("Common", "Prefabs/Common/RaltoSetUI");
const GameAsset UIType::QuitUI("Common", "Prefabs/Common/QuitUI");
const GameAsset UIType::GameRateUI("Common", "Prefabs/Common/RateGameUI");
const GameAsset UIType::GameRateUI2("Common", "Prefabs/Common/RateGameUI2");
const GameAsset UIType::BuyCoinAndDiamon("Common", "Prefabs/Common/BuyCoinAndDiamonShopUI");
const GameAsset UIType::RaltoPayerUpLevel("Common", "Prefabs/Common/PlayerUpLevel");
const GameAsset UIType::LoadingUI("Common", "Prefabs/Common/LoadingUI");
const GameAsset UIType::ShowRewardCoinUI("Common", "Prefabs/Common/ShowRewardCoinUI");
const GameAsset UIType::MessageBoxUI("Common", "Prefabs/Common/MessageBox");
const GameAsset UIType::MapRewardUI("PriteSlot", "Prefabs/Slot/UI/MapRewardUI");
const GameAsset UIType::DoubleGameUI("PriteSlot", "Prefabs/Slot/UI/DoubleGameUI");
const GameAsset UIType::BounsGame("PriteSlot", "Prefabs/Slot/UI/BoundsGameUI");
const GameAsset UIType::PayTableUI("PriteSlot", "Prefabs/Slot/UI/PayTableUI");
const GameAsset UIType::PriateSlotMian("PriteSlot", "Prefabs/Slot/GameMain/Priate/SlotsGameContentUI");
const GameAsset UIType::Priate2SlotMian("Prite2Slot", "Prefabs/Slot/GameMain/Priate2/Slots2GameContentUI");
// Shares its group and folder with Priate2SlotMian, and its prefab is called AskBuyLampUI, unlike
// the field.
const GameAsset UIType::AskBuySpinTimesUI("Prite2Slot", "Prefabs/Slot/GameMain/Priate2/AskBuyLampUI");
const GameAsset UIType::Priate3SlotMian("Prite3Slot", "Prefabs/Slot/GameMain/Priate3/Slots3GameContentUI");
const GameAsset UIType::Priate4SlotMian("Prite4Slot", "Prefabs/Slot/GameMain/Priate4/Slots4GameContentUI");
const GameAsset UIType::FiveLampTipUI("Prite4Slot", "Prefabs/Slot/GameMain/Priate4/FiveLampTip");

// Builds the list on the first call and returns the same one afterwards, in the order written
// here. The rows hold addresses, not copies, so an entry is the same object as the field it names.
// The names view string literals, which last for the whole run.
const std::vector<std::pair<std::string_view, const GameAsset*>>& UIType::All() {
    static const std::vector<std::pair<std::string_view, const GameAsset*>> all = {
        {"Dating2UI", &UIType::Dating2UI},
        {"EarnChipsPopup", &UIType::EarnChipsPopup},
        {"PlayerHeadPicUI", &UIType::PlayerHeadPicUI},
        {"moreGameUI", &UIType::moreGameUI},
        {"RaltoYaZhu", &UIType::RaltoYaZhu},
        {"RaltoMainGame", &UIType::RaltoMainGame},
        {"RaltoSumary", &UIType::RaltoSumary},
        {"RaltoShop", &UIType::RaltoShop},
        {"VdioBingoMainGame", &UIType::VdioBingoMainGame},
        {"VdioBingoSetUI", &UIType::VdioBingoSetUI},
        {"RaltoSetUI", &UIType::RaltoSetUI},
        {"QuitUI", &UIType::QuitUI},
        {"GameRateUI", &UIType::GameRateUI},
        {"GameRateUI2", &UIType::GameRateUI2},
        {"BuyCoinAndDiamon", &UIType::BuyCoinAndDiamon},
        {"RaltoPayerUpLevel", &UIType::RaltoPayerUpLevel},
        {"LoadingUI", &UIType::LoadingUI},
        {"ShowRewardCoinUI", &UIType::ShowRewardCoinUI},
        {"MessageBoxUI", &UIType::MessageBoxUI},
        {"MapRewardUI", &UIType::MapRewardUI},
        {"DoubleGameUI", &UIType::DoubleGameUI},
        {"BounsGame", &UIType::BounsGame},
        {"PayTableUI", &UIType::PayTableUI},
        {"PriateSlotMian", &UIType::PriateSlotMian},
        {"Priate2SlotMian", &UIType::Priate2SlotMian},
        {"AskBuySpinTimesUI", &UIType::AskBuySpinTimesUI},
        {"Priate3SlotMian", &UIType::Priate3SlotMian},
        {"Priate4SlotMian", &UIType::Priate4SlotMian},
        {"FiveLampTipUI", &UIType::FiveLampTipUI},
    };
    return all;
}

// A linear search with an exact, case-sensitive match: "QuitUI" gives the address of that field,
// while "quitui" gives null.
const GameAsset* UIType::ByName(std::string_view fieldName) {
    for (auto& [name, asset] : All())
        if (name == fieldName) return asset;
    return nullptr;
}
