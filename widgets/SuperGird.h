#pragma once
#include <cmath>
#include <functional>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "widgets/GirdNode.h"

// A rectangular lattice of nodes at fixed world positions (columns grow to the right, rows upward) that
// turns a tap into the nearest node. T is a GirdNode kind with a default constructor.
template <class T>
class SuperGird : public eng::Component {
public:
    eng::Action<int, int> onGirdClick;  // (hori, vert), raised by the default tap mapping
    float m_GirdWidth = 0;
    float m_GirdHeight = 0;
    int m_HorizontalCount = 0;
    int m_VerticalCount = 0;
    eng::Vec3 m_StartPos{};
    eng::Vec3 m_MissRange{};
    eng::Vec3 m_PreesDownPos{1, 1, 1};
    eng::Vec3 m_PreesUpPos{1, 1, 1};
    bool m_WaitPreesUp = false;
    float m_ClickMissRange = 10;  // pixels a press may travel and still be a tap
    std::vector<T> m_GirNodes;    // [column * rows + row]
    bool m_IsInit = false;

    eng::Vec3 missRange() const { return m_MissRange; }
    void SetmissRange(eng::Vec3 v) { m_MissRange = v; }
    int hc() const { return m_HorizontalCount; }
    int vc() const { return m_VerticalCount; }
    float w() const { return m_GirdWidth; }
    float h() const { return m_GirdHeight; }

    // The node at [hori, vert]; null while the grid is unbuilt or outside it.
    T* At(int hori, int vert) {
        if (!m_IsInit || hori < 0 || vert < 0 || hori >= m_HorizontalCount || vert >= m_VerticalCount) return nullptr;
        return &m_GirNodes[static_cast<std::size_t>(hori * m_VerticalCount + vert)];
    }
    const T* At(int hori, int vert) const { return const_cast<SuperGird*>(this)->At(hori, vert); }
    // Setting outside the grid is ignored.
    void SetAt(int hori, int vert, const T& node) {
        if (T* slot = At(hori, vert)) *slot = node;
    }

    void InitGird(int horiCount, int vertCount, float width, float height, eng::Vec3 startPos) {
        m_HorizontalCount = horiCount < 0 ? 0 : horiCount;
        m_VerticalCount = vertCount < 0 ? 0 : vertCount;
        m_GirdWidth = width;
        m_GirdHeight = height;
        m_StartPos = startPos;
        m_MissRange = {0.3f * width, 0.3f * height, 0};
        m_GirNodes.assign(static_cast<std::size_t>(m_HorizontalCount * m_VerticalCount), T{});
        if (eng::Runtime* rt = Rt()) m_ClickMissRange = static_cast<float>(rt->input.screenWidth / 100);
        for (int i = 0; i < m_HorizontalCount; ++i)
            for (int j = 0; j < m_VerticalCount; ++j) {
                T& n = m_GirNodes[static_cast<std::size_t>(i * m_VerticalCount + j)];
                n.hori = static_cast<decltype(n.hori)>(i);
                n.vert = static_cast<decltype(n.vert)>(j);
                n.pos = LatticePoint(i, j);
            }
        m_IsInit = true;
    }

    void ReInitGirdPos(eng::Vec3 startPos) {
        if (!m_IsInit) return;
        m_StartPos = startPos;
        for (T& n : m_GirNodes) n.pos = LatticePoint(n.hori, n.vert);
    }

    // Default mapping: the nearest node within the tolerance, else nothing.
    virtual void ExecuteClick(eng::Vec3 upPos) {
        if (!onGirdClick) return;
        eng::Runtime* rt = Rt();
        if (!rt) return;
        eng::Vec3 world = eng::ScreenToWorld(rt->input, {upPos.x, upPos.y});
        int hori = 0, vert = 0;
        if (!MapToNode(world.x, world.y, hori, vert)) return;
        onGirdClick(hori, vert);
    }

    // The lattice arithmetic of the default mapping, in world units; false when the point is rejected.
    bool MapToNode(float x, float y, int& hori, int& vert) const {
        const eng::Vec3 s = m_StartPos, m = m_MissRange;
        if (m_GirdWidth <= 0 || m_GirdHeight <= 0) return false;
        if (x < s.x - m.x || x > s.x + m_GirdWidth * (m_HorizontalCount - 1) + m.x) return false;
        if (y < s.y - m.y || y > s.y + m_GirdHeight * (m_VerticalCount - 1) + m.y) return false;
        // Floored remainders, so a tap a little left of the first column still lands on it.
        float d = x - s.x - m_GirdWidth * std::floor((x - s.x) / m_GirdWidth);
        float e = y - s.y - m_GirdHeight * std::floor((y - s.y) / m_GirdHeight);
        if (m.x < d && d < m_GirdWidth - m.x) return false;
        if (m.y < e && e < m_GirdHeight - m.y) return false;
        hori = static_cast<int>(std::floor((x - s.x - d) / m_GirdWidth + 0.5f)) + (d >= m.x ? 1 : 0);
        vert = static_cast<int>(std::floor((y - s.y - e) / m_GirdHeight + 0.5f)) + (e >= m.y ? 1 : 0);
        return true;
    }

    // Diagnostic: the lattice as line segments, column segments first, then row segments.
    void DrawGrid(const std::function<void(eng::Vec3, eng::Vec3)>& drawLine) const {
        if (!m_IsInit || !drawLine) return;
        for (int i = 0; i < m_HorizontalCount; ++i)
            for (int j = 0; j + 1 < m_VerticalCount; ++j) drawLine(LatticePoint(i, j), LatticePoint(i, j + 1));
        for (int j = 0; j < m_VerticalCount; ++j)
            for (int i = 0; i + 1 < m_HorizontalCount; ++i) drawLine(LatticePoint(i, j), LatticePoint(i + 1, j));
    }

    void Update() override {
        if (!m_IsInit) return;
        const eng::Input& in = runtime().input;
        if (!m_WaitPreesUp && in.pointerDownThisFrame) {
            m_PreesDownPos.x = in.pointerDownPosition.x;
            m_PreesDownPos.y = in.pointerDownPosition.y;
            m_WaitPreesUp = true;
        }
        if (m_WaitPreesUp && in.pointerUpThisFrame) {
            m_PreesUpPos.x = in.pointerUpPosition.x;
            m_PreesUpPos.y = in.pointerUpPosition.y;
            m_WaitPreesUp = false;
            float dx = m_PreesUpPos.x - m_PreesDownPos.x, dy = m_PreesUpPos.y - m_PreesDownPos.y;
            if (dx * dx + dy * dy < m_ClickMissRange * m_ClickMissRange) ExecuteClick(m_PreesUpPos);
        }
    }

protected:
    eng::Vec3 LatticePoint(int i, int j) const {
        return {m_StartPos.x + m_GirdWidth * i, m_StartPos.y + m_GirdHeight * j, 1};
    }
    // The runtime of the grid's node, or the thread's one for a grid used without a node.
    eng::Runtime* Rt() const { return node() ? &runtime() : eng::Runtime::CurrentOrNull(); }
};
