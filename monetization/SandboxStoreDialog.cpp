/*
 * Asks the player to confirm one sandbox purchase and sends the answer back to the billing
 * channel. Open builds the dialog under the UI root and fills in its labels, Awake wires the two
 * buttons, and either button ends in Finish, which answers the channel once and destroys the node.
 * Cancelling is an answer too, so the channel posts a refusal for it.
 */
#include "monetization/SandboxStoreDialog.h"

#include "bridge/DesktopNativeBridge.h"
#include "core/UIManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetization/GoogleInAppPurchManager.h"
#include "monetization/SandboxBillingChannel.h"

namespace {
// A path or Text that is missing is skipped, leaving the template's own text.
void SetText(eng::Node* root, const char* path, const std::string& text) {
    if (eng::Node* n = root->Find(path))
        if (auto* t = n->GetComponent<eng::Text>()) t->text = text;
}
// Null when the bridge is not the desktop one; the cast also gives null for a null bridge.
SandboxBillingChannel* Channel() {
    auto* bridge = dynamic_cast<DesktopNativeBridge*>(eng::Runtime::Current().Service<NativeBridge>());
    return bridge ? bridge->GetClass<SandboxBillingChannel>(GoogleInAppPurchManager::kJavaClass) : nullptr;
}
}  // namespace

bool SandboxStoreDialog::Open(const std::string& productId, const std::string& price) {
    eng::Runtime& rt = eng::Runtime::Current();
    auto tmpl = rt.resources().LoadTemplate(kTemplate);
    if (!tmpl) {
        eng::Log("sandbox store: no confirmation template " + std::string(kTemplate));
        return false;
    }
    eng::Node* root = UIManager::UIRoot();
    // The name given below is what finds a dialog still open. Cancelling it posts its refusal
    // before the new one appears; the template is checked earlier, so a failed load leaves the old
    // dialog alone.
    if (eng::Node* old = root->Find("SandboxStore"))
        if (auto* dialog = old->GetComponent<SandboxStoreDialog>()) dialog->OnClickCancel();
    eng::Node* node = eng::Instantiate(*tmpl, root);
    if (!node) return false;
    node->name = "SandboxStore";
    auto* dialog = node->AddComponent<SandboxStoreDialog>();
    dialog->productId = productId;
    SetText(node, "Content/Product", ProductName(productId));
    SetText(node, "Content/Price", price);
    return true;
}

void SandboxStoreDialog::Awake() {
    if (eng::Node* b = Find("Content/Buy"))
        if (auto* button = b->GetComponent<eng::Button>()) button->onClick += eng::Action<>::Of(this, &SandboxStoreDialog::OnClickBuy);
    if (eng::Node* b = Find("Content/Cancel"))
        if (auto* button = b->GetComponent<eng::Button>())
            button->onClick += eng::Action<>::Of(this, &SandboxStoreDialog::OnClickCancel);
}

void SandboxStoreDialog::OnClickBuy() { Finish(true); }
void SandboxStoreDialog::OnClickCancel() { Finish(false); }

void SandboxStoreDialog::Finish(bool buy) {
    if (answered_) return;  // a second tap while closing must not buy twice
    // Set before Answer, so a call that comes back here from inside it returns too.
    answered_ = true;
    // With no channel nobody is told and the dialog just closes.
    if (auto* channel = Channel()) channel->Answer(productId, buy);
    eng::Destroy(node());
}

std::string SandboxStoreDialog::ProductName(const std::string& productId) {
    static constexpr struct {
        const char* suffix;
        const char* name;
    } kNames[] = {
        {".300kcoins", "300,000 coins"},  {".120kcoins", "120,000 coins"}, {".40kcoins", "40,000 coins"},
        {".15kcoins", "15,000 coins"},    {".3kcoins", "3,000 coins"},     {".2500gems", "2,500 diamonds"},
        {".1100gems", "1,100 diamonds"},  {".300gems", "300 diamonds"},    {".120gems", "120 diamonds"},
        {".30gems", "30 diamonds"},       {".removeads", "No more ads"},   {".x15", "Power-up pack x15"},
        {".x30", "Power-up pack x30"},    {".3balls", "3 extra balls"},    {".rocket", "Rocket"},
    };
    for (auto& p : kNames) {
        std::string_view s(p.suffix);
        // The first matching ending gives the name, so "demo.40kcoins" reads "40,000 coins"; an
        // unknown id is shown as it is.
        if (productId.size() >= s.size() && productId.compare(productId.size() - s.size(), s.size(), s) == 0)
            return p.name;
    }
    return productId;
}
