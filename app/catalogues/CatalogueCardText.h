#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "engine/scene/Ref.h"

class Text;

// The texts of a catalogue's card, the mods' and the maps' alike: what a service sent, shown as
// plain text, with the catalogue's counts and dates in the player's language.
namespace CatalogueCardText {

// A service's text, shown as it is: markup in it is not drawn as rich text.
void Set(const Ref<Text>& text, std::string value);
// `\n` typed as two characters becomes a line break.
std::string BreakLines(std::string text);
// The translation of "Date." + the month's key; January for a month out of range.
std::string MonthName(int month);
// "5 Mar, 2019" in local time.
std::string Date(std::time_t seconds);

struct Entry {
    std::string title, description, author, version;
    std::int32_t downloads = 0;
    std::time_t updated = 0;
};
// The card's title, description, author, version, downloads and date of `entry`.
void Fill(const Ref<Text>& title, const Ref<Text>& description, const Ref<Text>& author, const Ref<Text>& version,
          const Ref<Text>& downloads, const Ref<Text>& updated, const Entry& entry);
template <class Card>
void Fill(Card& card, const Entry& entry) {
    Fill(card.Title, card.Description, card.Author, card.Version, card.Downloads, card.ReleaseDate, entry);
}

}  // namespace CatalogueCardText
