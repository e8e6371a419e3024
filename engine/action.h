// Base of every action. The factories and concrete kinds live in actions.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    // Effects start actions by the dozen in a frame of play: the memory of finished ones is
    // kept, by size, for the next (main thread only, as actions are), so a warm game takes
    // none from the heap for them.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Called by Node::runAction (and by containers before their child runs): remember the
    // target and capture starting values.
    virtual void start(Node* target) { target_ = target; }
    // Advance by dt seconds. Returns the part of dt that was left over once the action
    // finished (0 while it is still running), so containers carry time without drift.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    // The action is removed from its target (finished or stopped).
    virtual void stop() { target_ = nullptr; }
    // A fresh copy that has not started (containers that restart their children use it).
    virtual Action* clone() const = 0;

    Node* target() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;

private:
    friend class Runtime;
    uint64_t runSerial_ = 0;  // when it was last run on a node (the runtime's count)
};

}  // namespace eng
