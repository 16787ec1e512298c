#pragma once
// A loaded scene: a named set of root objects. The world owns the objects; a scene knows which
// are its own. The persistent area is a scene too, but it is not counted among loaded scenes.

#include <cstdint>
#include <string>
#include <vector>

namespace waymark {

class SceneObject;
class World;

class Scene {
public:
    Scene(World& world, uint32_t id, std::string name, std::string path, int buildIndex,
          bool persistent)
        : world_(&world),
          id_(id),
          name_(std::move(name)),
          path_(std::move(path)),
          buildIndex_(buildIndex),
          persistent_(persistent) {}

    World& world() const { return *world_; }
    /// Unique for the life of the world; never reused.
    uint32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    /// Position in the build order, or -1 for a scene not in it (the persistent area, a scene
    /// built in code).
    int buildIndex() const { return buildIndex_; }
    bool isPersistent() const { return persistent_; }
    /// False once an unload has started.
    bool isLoaded() const { return loaded_; }
    void MarkUnloading() { loaded_ = false; }

    /// The scene's root objects, in creation order.
    std::vector<SceneObject*> rootObjects() const;
    size_t objectCount() const;

private:
    World* world_;
    uint32_t id_;
    std::string name_;
    std::string path_;
    int buildIndex_;
    bool persistent_;
    bool loaded_ = true;
};

}  // namespace waymark
