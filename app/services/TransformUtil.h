#pragma once

class Transform;

class TransformUtil {
public:
    // Every child of `parent` leaves the screen now (hidden) and is destroyed at the end of the
    // frame, so a list can be rebuilt in the same call without the old rows showing.
    static void DestroyChildren(Transform* parent);
};
