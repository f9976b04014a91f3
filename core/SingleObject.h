#pragma once
#include "engine/Ref.h"
#include "engine/Runtime.h"

// Base of every manager: one component per type for the whole run, on the persistent "[GameManager]"
// node, made on first use. The per-type reference lives in the current runtime.
template <class T>
class SingleObject : public eng::Component {
public:
    static constexpr const char* kManagerNodeName = "[GameManager]";

    static T* instance() {
        eng::Runtime& rt = eng::Runtime::Current();
        auto& slot = rt.Statics<Slot>().m_Instance;
        if (T* t = slot.Get()) return t;
        if (T* found = rt.FindObjectOfType<T>()) {
            slot.Reset(found);
            return found;
        }
        eng::Node* holder = rt.FindRoot(kManagerNodeName);
        if (!holder) {
            holder = rt.CreateRoot(kManagerNodeName);
            rt.MarkPersistent(holder);
        }
        T* made = holder->AddComponent<T>();
        slot.Reset(made);
        return made;
    }
    // The manager if it exists already; never creates one.
    static T* existing() { return eng::Runtime::Current().Statics<Slot>().m_Instance.Get(); }

private:
    struct Slot {
        eng::Ref<T> m_Instance;
    };
};
