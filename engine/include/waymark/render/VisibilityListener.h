#pragma once
// Implemented by components that want to know when a camera starts or stops seeing their
// object's renderer.

namespace waymark {

class VisibilityListener {
public:
    virtual ~VisibilityListener() = default;
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
};

}  // namespace waymark
