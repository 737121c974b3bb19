/*
 * Fills one feed row from a post, skipping a view whose reference is empty.
 */
#include "app/catalogues/NewsFeedItemView.h"

#include "app/catalogues/VKPostItem.h"
#include "engine/ui/Text.h"

void NewsFeedItemView::Bind(const VKPostModel& post) {
    if (Text* t = AuthorText.get()) t->SetText(post.author);
    if (VKPostItem* item = Post.get()) item->Show(post);
}
