#pragma once
#include <cstdint>
#include <string>

class GameObject;

// Base of everything the scene owns (GameObject, Component). Each object takes a registry slot at
// construction, so Ref<T> handles to it resolve to nothing once it is destroyed.
// A copy (Instantiate) is a new object: new instance id and slot, same name.
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    // Unique while the program runs; never reused.
    int GetInstanceID() const { return instanceId_; }

    // Registry position for Ref<T> (slot + generation).
    std::uint32_t refSlot() const { return slot_; }
    std::uint32_t refGeneration() const { return generation_; }

protected:
    Object();
    explicit Object(std::string name);
    Object(const Object& other);

private:
    std::string name_;
    int instanceId_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Destroys a GameObject (with its children) or a Component at the end of the current frame, or
// `delay` scaled seconds later. Handles stay valid until then. nullptr is ignored.
void Destroy(Object* obj, float delay = 0.0f);
// Destroys at once: OnDisable and OnDestroy run now, handles resolve to nothing on return.
void DestroyImmediate(Object* obj);
// Moves the root of obj's hierarchy (a GameObject or a Component's object) into the scene that
// Single scene loads never unload.
void DontDestroyOnLoad(Object* obj);
