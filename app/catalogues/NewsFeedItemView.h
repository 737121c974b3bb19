#pragma once

#include "app/catalogues/VKPostModel.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;
class VKPostItem;

// One visible row of the news feed: the author and the post's pictures.
class NewsFeedItemView final : public Behaviour {
public:
    Ref<Text> AuthorText;
    Ref<VKPostItem> Post;

    void Bind(const VKPostModel& post);
};
