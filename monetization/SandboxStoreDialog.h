#pragma once
#include <string>

#include "engine/Component.h"

// The sandbox store's confirmation: product, price, Buy and Cancel, over everything else.
class SandboxStoreDialog : public eng::Component {
public:
    static constexpr const char* kTemplate = "CommonTools/SandboxStore";
    // Opens the confirmation for a product (an open one is answered with Cancel first). False with no template.
    static bool Open(const std::string& productId, const std::string& price);
    // The product's name as a player reads it ("300,000 coins").
    static std::string ProductName(const std::string& productId);

    void Awake() override;
    void OnClickBuy();
    void OnClickCancel();
    std::vector<std::string> RequiredChildPaths() const override {
        return {"Content/Title", "Content/Product", "Content/Price", "Content/Buy", "Content/Cancel"};
    }
    std::string productId;

private:
    void Finish(bool buy);
    bool answered_ = false;
};
