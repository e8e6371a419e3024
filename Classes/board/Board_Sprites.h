// Sprites a board builds with, kept when the board goes for the next board to take: boards
// come one after another (a retry, the next stage, the fuzzer's inputs), and each makes
// hundreds of them, for its cells and their frames above all.
#pragma once

#include <string>

namespace eng {
class Skeleton;
class Sprite;
}  // namespace eng

namespace Board_Sprites {

// A sprite as eng::Sprite::make() gives one: autoreleased, no picture, every setting at its
// default.
eng::Sprite* Make();
// As eng::Sprite::withFrame(name) gives one.
eng::Sprite* With_Frame(const std::string& name);
// The same by a name given as text: the board's few frame names are made into strings once.
eng::Sprite* With_Frame(const char* name);
// Held for a later Make while its board's tree still stands: the tree lets it go as it goes.
// A null sprite is passed by.
void Keep(eng::Sprite* s);
// A kept sprite back at the defaults a new one has (its picture aside); its actions were
// stopped when it was kept.
void Fresh_Look(eng::Sprite* s);
int Kept_Count();

// The same for skeletal animations at scale 1 (the colour bomb's): autoreleased, no track
// running, at the defaults a new one has. Keep takes it out of its parent; it is made again
// only from the same files.
eng::Skeleton* Make_Skeleton(const std::string& json, const std::string& atlas);
void Keep_Skeleton(eng::Skeleton* s, const std::string& json, const std::string& atlas);

}  // namespace Board_Sprites
