#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

// Page dots: copies of the template child "1", one per page; the lit dot shows its second child.
class TabsController : public eng::Component {
public:
    eng::Ref<eng::Node> prefabs;
    std::vector<eng::Ref<eng::Node>> allTaps;
    int lastPos = 0;
    bool init = false;

    void InitTabs(int length, int location);
    void ShowTabs(int location, bool shuff);
    std::vector<std::string> RequiredChildPaths() const override { return {"1"}; }
};
