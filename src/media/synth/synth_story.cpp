// The words of the story cards: a short tale in seven parts, one line per card, in both languages.
#include <cstring>

#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

// Looks up the words for a story card from the clip's name. The text after "story" is the key into
// a fixed table, and the matching row supplies the line in the language the context asks for.
// Chapter and part are not stored in the rows but worked out from the characters of the key, so
// the way keys are written is part of the logic. The table holds plain pointers to string
// literals, which live as long as the program.
struct StoryLine {
  const char* key;  // the card's name without "story"
  const char* en;
  const char* ja;
};

// A key is either one digit or a chapter letter followed by one digit, and story_line relies on
// that shape. A two-digit part such as "a10" would be read by its last character alone. Keys
// should stay unique, since the search stops at the first match.
constexpr StoryLine kStory[] = {
    {"1", "Long ago, two stick fighters were born on the same day.", "むかしむかし、同じ日に二人の棒人間が生まれた。"},
    {"2", "They grew up training side by side.", "二人は肩を並べて修行しながら育った。"},
    {"3", "One day they had to find out who was stronger.", "ある日、どちらが強いか決める時が来た。"},
    {"a1", "Two rivals meet again in the city at dusk.", "夕暮れの街で、二人のライバルが再び出会った。"},
    {"a2", "Neither one will step aside today.", "今日こそ、どちらも引く気はない。"},
    {"a3", "An old promise still hangs between them.", "二人の間には、古い約束がまだ残っている。"},
    {"a4", "The crowd falls silent as they raise their fists.", "二人が構えると、人々は静まり返った。"},
    {"a5", "One blow will decide who keeps the title.", "王者の座は、この一撃で決まる。"},
    {"a6", "Whoever wins, the city will remember this night.", "どちらが勝っても、街はこの夜を忘れない。"},
    {"b1", "Far in the mountains, an old master is waiting.", "山の奥で、年老いた師匠が待っている。"},
    {"b2", "Every morning begins with a thousand kicks.", "毎朝、千回の蹴りから一日が始まる。"},
    {"b3", "The waterfall is cold, but the will is strong.", "滝は冷たい。だが決意はもっと固い。"},
    {"b4", "The master's last lesson: never give up.", "師匠の最後の教え――決してあきらめるな。"},
    {"b5", "A shadow watches from the top of the cliff.", "崖の上から、何者かの影が見ている。"},
    {"b6", "The training is over. The real fight begins.", "修行は終わった。本当の戦いが始まる。"},
    {"c1", "The king's crown has been stolen!", "王様の冠が盗まれた！"},
    {"c2", "The trail leads to the castle on the hill.", "手がかりは丘の上の城へ続いている。"},
    {"c3", "The gate is shut, so over the wall we go.", "門は閉ざされている。壁を越えるしかない。"},
    {"c4", "Guards everywhere. Not a sound now.", "見張りだらけだ。物音ひとつ立てるな。"},
    {"c5", "The thief is waiting in the throne room.", "玉座の間で、盗っ人が待ち構えていた。"},
    {"c6", "The crown shines again and the kingdom cheers.", "冠は再び輝き、王国は歓声に包まれた。"},
    {"d1", "A storm carries our hero to a strange island.", "嵐に流され、見知らぬ島にたどり着いた。"},
    {"d2", "Footprints in the sand... someone else is here.", "砂浜に足跡……ほかに誰かいる。"},
    {"d3", "The islanders ask for help against a pirate.", "島の人々は、海賊を倒してほしいと頼んだ。"},
    {"d4", "At dawn the pirate ship drops anchor.", "夜明けとともに、海賊船がいかりを下ろした。"},
    {"d5", "A duel on the deck: sword against fist.", "甲板の上で、剣と拳の決闘だ。"},
    {"d6", "The island is free and the sea is calm.", "島に平和が戻り、海は静かになった。"},
    {"e1", "At midnight the old school bell rings by itself.", "真夜中、古い学校の鐘がひとりでに鳴った。"},
    {"e2", "Something moves in the dark hallway.", "暗い廊下で、何かが動いた。"},
    {"e3", "A ghost? No, a rival under a white sheet!", "幽霊？いや、白い布をかぶったライバルだ！"},
    {"e4", "The chase runs up to the roof under the moon.", "月の下、追いかけっこは屋上まで続く。"},
    {"e5", "Back to back, they face the real ghost.", "背中合わせで、本物の幽霊に立ち向かう。"},
    {"e6", "By morning only laughter is left.", "朝が来ると、笑い声だけが残っていた。"},
    {"f1", "A light falls from the sky into the forest.", "空から森へ、光が落ちてきた。"},
    {"f2", "Out steps a fighter from another world.", "その中から、異世界の戦士が現れた。"},
    {"f3", "It has come for the strongest fighter on Earth.", "狙いは、地球でいちばん強い者だ。"},
    {"f4", "Old rivals join forces for the first time.", "かつてのライバルが、初めて手を組む。"},
    {"f5", "The final battle shakes the whole planet.", "最後の戦いが、星全体をゆるがす。"},
    {"f6", "The sky clears. Until the next adventure!", "空が晴れた。次の冒険まで、またね！"},
};

}  // namespace

// Returns true when a card is found. On false, words, chapter and part keep whatever the caller
// had in them.
bool story_line(const Ctx& c, std::string& words, int& chapter, int& part) {
  const std::size_t at = c.name.find("story");
  if (at == std::string::npos) return false;
  // The key is everything after the first "story", and it must match a row exactly, case included.
  // "storya1" gives "a1" and is found, while "story_a1" gives "_a1" and is not.
  const std::string key = c.name.substr(at + std::strlen("story"));
  for (const StoryLine& s : kStory)
    if (key == s.key) {
      // Assigning to the string copies the literal, so the caller owns its words.
      words = c.japanese ? s.ja : s.en;
      // The prologue is chapter 0; chapters a..f are 1..6. Parts count from 0.
      chapter = key.size() == 1 ? 0 : key[0] - 'a' + 1;
      // For "b4" the chapter is 'b' - 'a' + 1 = 2 and the part is '4' - '1' = 3. For the
      // prologue's "2" they are 0 and 1.
      part = key.back() - '1';
      return true;
    }
  // Reached when the name holds "story" but the rest is no key, as in "storyboard".
  return false;
}

}  // namespace vantorel::media::synth::planning
