#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Json.h"

// Puts the renderers below it in one sorting order. Our UI draws strictly in tree order and has no
// separate renderers to sort, so the order is kept (for templates that carry it) and has nothing to move.
class SortingOrderSetter : public eng::Component {
public:
    std::int32_t SortingOrder = 0;
    void LoadProperties(const eng::Json& props) override {
        SortingOrder = eng::JsonInt(props, "sortingOrder", SortingOrder);
    }
};
