/*
 * Answers for a component's name, tag and transform through the object that holds it, with an
 * empty name, "Untagged" and null while it has none, and copies a component onto another object.
 */
#include "engine/scene/Component.h"

#include <typeinfo>

#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/detail/Lifecycle.h"

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    // Normally already out of the lists (OnDisable ran); this covers teardown paths without hooks.
    detail::Lifecycle::RemoveDispatch(this);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string kEmpty;
    return gameObject_ ? gameObject_->name() : kEmpty;
}

void Component::SetName(std::string name) {
    if (gameObject_) gameObject_->SetName(std::move(name));
}

const std::string& Component::tag() const {
    static const std::string kUntagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : kUntagged;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

Component* Component::CloneInto(GameObject& target) const {
    // clone_ is recorded by GameObject::Attach. The Transform built in GameObject::Create does not
    // pass through there and has none.
    if (!clone_) {
        Debug::LogError(std::string("Instantiate: component ") + typeid(*this).name() + " has no copy");
        return nullptr;
    }
    // For types added by AddComponent<T> this is CloneAs<T>, which returns null when T has no copy
    // constructor.
    Component* copy = clone_(*this, target);
    if (!copy) {
        Debug::LogError(std::string("Instantiate: component ") + typeid(*this).name() +
                        " is not copy-constructible; the copy goes without it");
    }
    return copy;
}
