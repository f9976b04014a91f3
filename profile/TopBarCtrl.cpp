/*
 * Shows the player's coins, diamonds and power, and is the place where gains are booked with an
 * animation. Bars of stacked screens register in a shared list in order of creation, and the
 * newest live one is the current bar. Amounts go into the profile first; the counting text, the
 * rising label and the flying icons only illustrate a change already stored. That is why an
 * animation may be cut short without losing money. The power count and the shop's page switch come
 * from functions installed from outside.
 */
#include "profile/TopBarCtrl.h"

#include <cmath>
#include <memory>

#include "core/SchudleManger.h"
#include "core/TextNumberLerp.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "profile/PlayerGlobalData.h"

using eng::Node;

TopBarCtrl::Statics& TopBarCtrl::S() { return eng::Runtime::Current().Statics<Statics>(); }

// Walks from the newest entry back and skips dead ones: with A, B and C registered and C
// destroyed, the answer is B. Null means no screen with a bar is open, which callers have to
// handle.
TopBarCtrl* TopBarCtrl::instance() {
    auto& bars = S().bars;
    for (auto it = bars.rbegin(); it != bars.rend(); ++it)
        if (TopBarCtrl* b = it->Get()) return b;
    return nullptr;
}

// The second newest live bar, or null when fewer than two are alive. Dead entries don't count as
// the skipped one.
TopBarCtrl* TopBarCtrl::lastInstance() {
    bool skippedCurrent = false;
    auto& bars = S().bars;
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        TopBarCtrl* b = it->Get();
        if (!b) continue;
        if (skippedCurrent) return b;
        skippedCurrent = true;
    }
    return nullptr;
}

// Installing a source doesn't redraw bars already open; they pick it up at their next
// InitTopBarData. Until one is set the power count reads 0.
void TopBarCtrl::SetPowerCountSource(std::function<int()> source) { S().powerCount = std::move(source); }
void TopBarCtrl::SetShopPageSetter(std::function<void(Node&, int)> setter) { S().shopPage = std::move(setter); }

std::vector<std::string> TopBarCtrl::RequiredChildPaths() const {
    return {"Coin/Count", "Diamond/Count", "Coin/Icon", "Diamond/Icon", "Coin/AddText", "Diamond/AddText",
            "Set",        "Power/Count",   "Power/Icon", "Coin/Add",    "Diamond/Add",  "Power/Add"};
}

void TopBarCtrl::Awake() {
    auto& bars = S().bars;
    // Clears out dead entries before adding this bar. Appending at the end matters, since
    // instance() takes list order as age.
    std::erase_if(bars, [](const eng::Ref<TopBarCtrl>& r) { return !r; });
    bars.emplace_back(this);

    auto text = [&](const char* path) {
        Node* n = Find(path);
        return eng::Ref<eng::Text>(n ? n->GetComponent<eng::Text>() : nullptr);
    };
    coinText = text("Coin/Count");
    daimText = text("Diamond/Count");
    m_PowerText = text("Power/Count");
    coinPos.Reset(Find("Coin"));
    zhuanShiPos.Reset(Find("Diamond"));
    m_CoinIcon.Reset(Find("Coin/Icon"));
    m_DiamonIcon.Reset(Find("Diamond/Icon"));
    m_CoinAddText.Reset(Find("Coin/AddText"));
    m_DiamonAddText.Reset(Find("Diamond/AddText"));
    m_Power.Reset(Find("Power"));
    powerIcon_.Reset(Find("Power/Icon"));
    auto wire = [&](const char* path, void (TopBarCtrl::*method)()) {
        Node* n = Find(path);
        auto* b = n ? n->GetComponent<eng::Button>() : nullptr;
        if (!b) return;
        b->onClick.Add(eng::Action<>::Of(this, method));
        // Remembered so that SetButtonsInteractable can switch exactly the buttons wired here.
        buttons_.emplace_back(b);
    };
    wire("Coin/Add", &TopBarCtrl::OnClickAddCoin);
    wire("Diamond/Add", &TopBarCtrl::OnClickAddDiamon);
    wire("Set", &TopBarCtrl::OnClickSet);
    wire("Power/Add", &TopBarCtrl::OnClickBuyPower);
    InitTopBarData();
}

void TopBarCtrl::OnDestroy() {
    auto& bars = S().bars;
    // This bar has to leave the list before instance() is asked, or the lookup could return the
    // very bar being destroyed.
    std::erase_if(bars, [this](const eng::Ref<TopBarCtrl>& r) { return !r || r.Get() == this; });
    // The bar underneath takes over and catches up with whatever was booked while it was covered.
    if (TopBarCtrl* below = instance()) below->InitTopBarData();
}

void TopBarCtrl::InitTopBarData() {
    if (auto* t = coinText.Get()) t->text = PlayerGlobalData::FormatNumber(PlayerGlobalData::PlayerCoinCount());
    if (auto* t = daimText.Get()) t->text = PlayerGlobalData::FormatNumber(PlayerGlobalData::PlayerDiamonCount());
    if (auto* t = m_PowerText.Get()) {
        auto& source = S().powerCount;
        t->text = std::to_string(source ? source() : 0);
    }
}

std::string TopBarCtrl::Format(double number) {
    // Floored because the count passes through fractions on its way: 1234.7 is formatted as 1234.
    return PlayerGlobalData::GetMonoyString(std::floor(number), ',', 3);
}

std::string TopBarCtrl::FormatZhuanshi(double number) {
    // The whole part is floored, while GetMoneyFloatUnit gets the unfloored number so that it can
    // still supply the fraction.
    return PlayerGlobalData::GetMonoyString(std::floor(number), ',', 3) + PlayerGlobalData::GetMoneyFloatUnit(number, 1);
}

void TopBarCtrl::LerpAddCoin(int addNumber, float time) {
    // Read before and after the booking instead of computing old + addNumber, because the profile
    // saturates. With 30 coins and a change of -50, the counter runs from 30 to 0, while the label
    // still reports the 50.
    int old = PlayerGlobalData::PlayerCoinCount();
    PlayerGlobalData::AddPlayerCoinCount(addNumber);
    int now = PlayerGlobalData::PlayerCoinCount();
    Node* counter = coinText ? coinText->node() : nullptr;
    // The coins are already booked here, so a bar without a counter merely skips the animation.
    if (!counter) return;
    eng::Ref<TopBarCtrl> self(this);
    // The count runs in float, which holds whole numbers exactly only up to 16,777,216, so larger
    // totals may be slightly off while it runs.
    TextNumberLerp::TextLerp(
        counter, static_cast<float>(old), static_cast<float>(now), time, [](float v) { return Format(v); },
        [self, addNumber](eng::Text* t) {
            TopBarCtrl* bar = self.Get();
            if (!bar) return;
            // Written from the store and not from the final float: this removes rounding and
            // includes whatever else was booked during the count.
            t->text = PlayerGlobalData::FormatNumber(PlayerGlobalData::PlayerCoinCount());
            std::string amount = PlayerGlobalData::GetMonoyString(addNumber, ',', 3);
            // Only a gain gets a "+"; zero and negative changes use the formatted text as it is.
            bar->RiseAddText(bar->m_CoinAddText.Get(), addNumber > 0 ? "+" + amount : amount);
        });
}

void TopBarCtrl::LerpAddZhuanShi(float addNumber, float time) {
    // Same order as LerpAddCoin: book first, then animate between the two stored values. The
    // totals stay in double and are narrowed to float only for the animation.
    double old = PlayerGlobalData::PlayerDiamonCount();
    PlayerGlobalData::AddPlayerDiamonCount(addNumber);
    double now = PlayerGlobalData::PlayerDiamonCount();
    Node* counter = daimText ? daimText->node() : nullptr;
    if (!counter) return;
    eng::Ref<TopBarCtrl> self(this);
    TextNumberLerp::TextLerp(
        counter, static_cast<float>(old), static_cast<float>(now), time, [](float v) { return FormatZhuanshi(v); },
        [self, addNumber](eng::Text* t) {
            TopBarCtrl* bar = self.Get();
            if (!bar) return;
            t->text = PlayerGlobalData::FormatNumber(PlayerGlobalData::PlayerDiamonCount());
            std::string amount = PlayerGlobalData::GetMonoyString(std::floor(addNumber), ',', 3) +
                                 PlayerGlobalData::GetMoneyFloatUnit(addNumber, 1);
            bar->RiseAddText(bar->m_DiamonAddText.Get(), addNumber > 0 ? "+" + amount : amount);
        });
}

void TopBarCtrl::RiseAddText(Node* tmpl, const std::string& label) {
    if (!tmpl) return;
    // Each label is a fresh copy, so several bookings in quick succession can have their labels
    // rising together while the template stays in place.
    Node* copy = eng::Clone(*tmpl, node());
    copy->SetActive(true);
    copy->SetWorldPosition(tmpl->GetWorldPosition());
    if (auto* t = copy->GetComponent<eng::Text>()) {
        t->text = label;
        // Starts transparent and fades in over 1 s, while the copy climbs 50 units in 2 s and is
        // then removed.
        t->color = {1, 1, 1, 0};
        eng::Tween::ColorTo(t, {1, 1, 1, 1}, 1.0);
    }
    eng::Vec3 p = copy->GetLocalPosition();
    eng::Tween::LocalMove(copy, {p.x, p.y + 50, 0}, 2.0);
    // The copy is a child of the bar and can die with it before the 2 s are up; the reference then
    // gives null, not a dangling pointer.
    eng::Ref<Node> kill(copy);
    SchudleManger::instance()->Schudle([kill] { eng::Destroy(kill.Get()); }, 2.0f);
}

void TopBarCtrl::FlyObjAddCoin(int addcount, eng::Vec3 startPos, float time, float delay, int count,
                               eng::Action<> callback, Node* parent) {
    // The counter runs as long as the whole flight: 5 icons with a delay of 0.2 and a time of 0.5
    // give 1.5 s. The booking happens here, before any icon leaves.
    LerpAddCoin(addcount, count * delay + time);
    if (Node* icon = m_CoinIcon.Get())
        ShowCotiuneFlayObj(icon, startPos, icon->GetWorldPosition(), time, delay, count, callback, parent);
}

void TopBarCtrl::FlyObjAddZhuanShi(float addcount, eng::Vec3 startPos, float time, float delay, int count,
                                   eng::Action<> callback, Node* parent) {
    LerpAddZhuanShi(addcount, count * delay + time);
    if (Node* icon = m_DiamonIcon.Get())
        ShowCotiuneFlayObj(icon, startPos, icon->GetWorldPosition(), time, delay, count, callback, parent);
}

namespace {
// One flight: a copy of the prefab from start to end, scaling to endScale, destroyed on landing.
void FlyOne(Node* prefab, Node* home, eng::Vec3 startPos, eng::Vec3 endPos, float endScale, float time,
            eng::Action<> landed) {
    // Launches are spread over time, so the prefab or the parent may be gone by the time this one
    // is due. Such a launch makes no copy and does not call landed.
    if (!eng::IsAlive(prefab) || !eng::IsAlive(home)) return;
    Node* copy = eng::Clone(*prefab, home);
    copy->SetActive(true);
    copy->SetWorldPosition(startPos);
    eng::Tween::Move(copy, endPos, time);
    eng::Tween::Scale(copy, endScale, time);
    eng::Ref<Node> kill(copy);
    // Uses the same time as the move, so the copy disappears on reaching the target.
    SchudleManger::instance()->Schudle(
        [kill, landed] {
            eng::Destroy(kill.Get());
            landed();
        },
        time);
}
}  // namespace

void TopBarCtrl::ShowCotiuneFlayObj(Node* prefab, eng::Vec3 startPos, eng::Vec3 endPos, float time, float delay,
                                    int count, eng::Action<> callback, Node* parent) {
    // The callback is handed to each flight, so it runs once per landing: a count of 3 with three
    // landings calls it three times. The overload with endScale calls it once, after the last.
    if (count <= 0) return;
    // Held as references because the launches happen later. Without a parent the copies are placed
    // under the bar itself.
    eng::Ref<Node> from(prefab), home(parent ? parent : node());
    SchudleManger::instance()->Schudle(
        [from, home, startPos, endPos, time, callback] {
            FlyOne(from.Get(), home.Get(), startPos, endPos, 0.5f, time, callback);
        },
        delay, true, count);
}

void TopBarCtrl::ShowCotiuneFlayObj(Node* prefab, eng::Vec3 startPos, eng::Vec3 endPos, float endScale, float time,
                                    float delay, int count, eng::Action<> callback, Node* parent) {
    if (count <= 0) return;
    eng::Ref<Node> from(prefab), home(parent ? parent : node());
    // Shared by the copies of onLanded that travel with the flights, so they all count on one
    // number. With a count of 3 the landings make it 1, 2 and 3, and only the third runs the
    // callback.
    auto landedCount = std::make_shared<int>(0);
    eng::Action<> onLanded = [landedCount, count, callback] {
        if (++*landedCount == count) callback();
    };
    SchudleManger::instance()->Schudle(
        [from, home, startPos, endPos, endScale, time, onLanded] {
            FlyOne(from.Get(), home.Get(), startPos, endPos, endScale, time, onLanded);
        },
        delay, true, count);
}

void TopBarCtrl::SetButtonsInteractable(bool on) {
    for (auto& b : buttons_)
        if (auto* btn = b.Get()) btn->interactable = on;
}

void TopBarCtrl::OpenShop(int page) {
    // Copied at the press, so the shop opens with the setter installed at that moment. The page is
    // applied only when both a setter and an opened shop exist.
    auto setter = S().shopPage;
    // A missing shop shows nothing; say so, since the press otherwise seems to do nothing.
    if (!eng::Runtime::Current().resources().LoadTemplate(UIType::BuyCoinAndDiamon.prefabName()))
        eng::Log("shop: no coin and diamond shop in this build");
    UIManager::instance()->OpenUI(&UIType::BuyCoinAndDiamon, [setter, page](Node* shop) {
        if (setter && shop) setter(*shop, page);
    });
}

// 1 and 2 are the page numbers passed to the installed setter, for coins and diamonds; they have
// to agree with the pages it knows.
void TopBarCtrl::OnClickAddCoin() { OpenShop(1); }
void TopBarCtrl::OnClickAddDiamon() { OpenShop(2); }
void TopBarCtrl::OnClickSet() { UIManager::instance()->OpenUI(&UIType::RaltoSetUI); }
void TopBarCtrl::OnClickBuyPower() { UIManager::instance()->OpenUI(&UIType::RaltoShop); }
