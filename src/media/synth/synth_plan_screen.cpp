// Planners of the whole-screen kinds: faces, maps, explosions, endings, word cards and speech.
#include <algorithm>
#include <cstring>

#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

// Turns the action into eyes, mouth, motion and brows, plus extras such as sweat or tears. An
// action with no entry returns the default FaceLook unchanged.
FaceLook face_for(const Ctx& c) {
  FaceLook f;
  using E = FaceLook;
  // Sets the four basic features together, so that no branch can forget one; the extra flags are
  // set separately after the call.
  auto look = [&f](E::Eyes eyes, E::Mouth mouth, E::Motion motion, E::Brows brows) {
    f.eyes = eyes;
    f.mouth = mouth;
    f.motion = motion;
    f.brows = brows;
  };
  // The tests compare for equality and no action appears in two of them, so their order does not
  // affect the result. A new face needs one more branch.
  if (c.is(Action::FacePointing)) { look(E::Angry, E::Open, E::Zoom, E::Frowning); f.point = true; }
  else if (c.is(Action::FaceSmile2)) { look(E::Narrow, E::Teeth, E::Tilt, E::Flat); }
  else if (c.is(Action::FaceSmile3)) { look(E::Narrow, E::Smile, E::LookAside, E::Raised); f.blush = true; }
  else if (c.is(Action::FaceSmile)) { look(E::Happy, E::Smile, E::Nod, E::Raised); }
  else if (c.is(Action::FaceGaze)) { look(E::Narrow, E::Line, E::Zoom, E::Frowning); }
  else if (c.is(Action::FaceSurprise)) { look(E::Wide, E::Open, E::Shrink, E::Raised); }
  else if (c.is(Action::FaceImpatience)) { look(E::Wide, E::Wavy, E::LookAside, E::Worried); f.sweat = true; }
  else if (c.is(Action::FaceAmazed)) { look(E::Narrow, E::Small, E::Tilt, E::Flat); f.sweat = true; }
  else if (c.is(Action::FaceCry, Action::FaceCrying)) { look(c.is(Action::FaceCrying) ? E::Closed : E::Sad, E::Open, E::Sob, E::Worried); f.tears = true; }
  else if (c.is(Action::FacePuzzled)) { look(E::Spiral, E::Wavy, E::Tilt, E::Worried); }
  else if (c.is(Action::FacePainful)) { look(E::Closed, E::Teeth, E::Droop, E::Worried); f.sweat = true; }
  else if (c.is(Action::FaceFunny3)) { look(E::Wide, E::Teeth, E::Zoom, E::Raised); f.tremble = true; }
  else if (c.is(Action::FaceFunnyFace, Action::FaceFunnyFace2)) { look(E::Spiral, E::Tongue, E::Bounce, E::NoBrows); }
  else if (c.is(Action::FaceDeepEmotion)) { look(E::Tears, E::Smile, E::Nod, E::Worried); f.shine = true; }
  else if (c.is(Action::FaceTrueFace)) { look(E::Dots, E::Line, E::Still, E::Flat); }
  else if (c.is(Action::FaceAnger)) { look(E::Angry, E::Teeth, E::Zoom, E::Frowning); f.tremble = true; }
  else if (c.is(Action::FaceEmbarrassed)) { look(E::Happy, E::Wavy, E::LookAside, E::Worried); f.blush = true; }
  else if (c.is(Action::FaceTension)) { look(E::Wide, E::Line, E::Still, E::Flat); f.sweat = true; f.tremble = true; }
  else if (c.is(Action::FaceDarkness)) { look(E::Angry, E::Grin, E::Droop, E::Frowning); f.dark = true; }
  else if (c.is(Action::FaceBright, Action::FaceBrightLook)) { look(E::Happy, E::Grin, E::Bounce, E::Raised); f.shine = true; }
  else if (c.is(Action::FaceDisgust)) { look(E::Narrow, E::Frown, E::Shrink, E::Frowning); }
  else if (c.is(Action::FaceFear)) { look(E::Wide, E::Wavy, E::Shrink, E::Worried); f.tremble = true; f.sweat = true; }
  else if (c.is(Action::FaceStrange)) { look(E::Spiral, E::Open, E::Bounce, E::Raised); }
  else if (c.is(Action::FaceClench)) { look(E::Angry, E::Teeth, E::Droop, E::Frowning); f.tremble = true; }
  return f;
}

// Drops a leading "Text " / "テキスト " style label that names the clip rather than the words.
std::string strip_label(std::string s) {
  // Longer labels stand before the bare one, since the first match wins. If the bare label came
  // first, the space or underscore after it would stay at the front of the words.
  static const char* prefixes[] = {"テキスト ", "テキスト　", "テキスト_", "テキスト", "Text ", "text "};
  for (const char* pre : prefixes) {
    std::size_t n = std::strlen(pre);
    // The size must exceed the label, so a name that is nothing but "Text " is kept whole and a
    // card does not end up empty. "Text Hello" gives "Hello". Lengths are in bytes, which is right
    // for the multi-byte labels too.
    if (s.size() > n && s.compare(0, n, pre) == 0) return s.substr(n);
  }
  return s;
}

// Unlike strip_label, this finds the separator anywhere and drops all that stands before it:
// "Move-Map City" with "Move-Map " gives "City". A string without the separator comes back whole.
std::string after_label(const std::string& s, const char* sep) {
  std::size_t at = s.find(sep);
  return at == std::string::npos ? s : s.substr(at + std::strlen(sep));
}

// Joins all ASCII digits in order, even from separate numbers: "damage 12 x3" gives "123". No
// digits gives an empty string.
std::string digits_of(const std::string& s) {
  std::string d;
  for (char ch : s)
    if (ch >= '0' && ch <= '9') d += ch;
  return d;
}

// The words a card or a line of speech shows, in the clip's language.
std::string shown_words(const Ctx& c) { return c.japanese ? c.ja : c.row->video_name_En.value_or(""); }

}  // namespace

void plan_face(Plan& p, const Ctx& c) {
  p.layout = Layout::Face;
  p.face = face_for(c);
}

void plan_map(Plan& p, const Ctx& c) {
  p.layout = Layout::Map;
  p.frames = 60;
  // The map pictures, in the order of their variants.
  const Action places[] = {Action::MapCity,   Action::MapTower, Action::MapCave,  Action::MapSchool,  Action::MapCastle,
                           Action::MapPlant,  Action::MapTomb,  Action::MapHouse, Action::MapMountain};
  // The index becomes the variant, so the order of the array is part of the drawing's contract,
  // and the bound 9 must change with its length. No match leaves the variant as it was.
  for (int i = 0; i < 9; ++i)
    if (c.is(places[i])) p.variant = i;
  // The Japanese name loses its label and then everything up to the first underscore, if there is
  // one. A missing English name becomes an empty caption.
  p.caption = c.japanese ? after_label(after_label(c.ja, "地図移動"), "_") : after_label(c.row->video_name_En.value_or(""), "Move-Map ");
  // An rfind limited to position 0 is a starts-with test; it removes one leading full-width space
  // that the label left behind.
  if (c.japanese && p.caption.rfind("　", 0) == 0) p.caption = p.caption.substr(std::strlen("　"));
}

void plan_bomb(Plan& p, const Ctx& c) {
  p.layout = Layout::Bomb;
  // Sizes 1 to 3 become variants 0 to 2, and bigger blasts run longer: 45, 55 or 65 frames.
  p.variant = c.strength - 1;
  p.frames = 45 + 10 * p.variant;
}

void plan_end(Plan& p, const Ctx& c) {
  p.layout = Layout::End;
  // Size selects the picture here but not the length, which stays at 75 frames.
  p.variant = c.strength - 1;
  p.frames = 75;
  p.text = c.japanese ? "おわり" : "THE END";
}

void plan_text(Plan& p, const Ctx& c) {
  p.layout = Layout::TextCard;
  p.frames = 60;
  if (c.is(Action::DamageCard)) {
    p.variant = 1;
    p.text = digits_of(c.name);
    p.caption = c.japanese ? "ダメージ" : "DAMAGE";
    // More digits get more time: "100" gives 30 + 3 * 10 = 60 frames, and a name without digits
    // 30.
    p.frames = 30 + 10 * int(p.text.size());
  } else {
    p.variant = 0;
    // A story card tells its own line; its catalogue name is only a label.
    if (!story_line(c, p.text, p.chapter, p.part)) p.text = strip_label(shown_words(c));
  }
}

void plan_lines(Plan& p, const Ctx& c) {
  p.layout = Layout::Lines;
  p.text = strip_label(shown_words(c));
  // Longer speech stays up longer, within 45 to 75 frames: 20 bytes give 60. The size counts
  // bytes, so Japanese characters, which take several, reach the upper limit sooner than Latin
  // letters.
  p.frames = std::clamp(40 + int(p.text.size()), 45, 75);
}

void plan_input_text(Plan& p, const Ctx&) {
  // The user's own words are drawn over the clip by the player and the frame preview; the
  // clip itself shows the left figure talking with its hands, the other one listening.
  set_places(p, false, false);
  p.frames = 60;
  Pose open_hand = with(relaxed(), {{ShA, 80}, {ElA, 35}});
  Pose point = with(relaxed(), {{ShA, 100}, {ElA, 5}, {Lean, 4}});
  p.actor.at(0, relaxed());
  // Three beats of open hand and pointing, at 0.15, 0.40 and 0.65 with the point 0.12 after each,
  // so the hands keep moving until 0.77.
  for (int i = 0; i < 3; ++i) p.actor.at(0.15f + 0.25f * float(i), open_hand).at(0.27f + 0.25f * float(i), point);
  p.actor.at(1, relaxed());
  hold(p.target, relaxed());
}

}  // namespace vantorel::media::synth::planning
