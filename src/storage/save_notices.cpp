/*
 * Builds the short texts about saving, slots and dates in Japanese or English, chosen by the ja
 * flag each function is given. The functions keep no state; date_text alone can refuse its input.
 */
#include "storage/save_notices.h"

#include <cstdio>
#include <ctime>

namespace vantorel::storage {

std::string failed_text(bool ja) { return ja ? "セーブに失敗しました" : "Saving failed"; }

std::string saved_text(int slot, bool ja) {
  return ja ? "データ" + std::to_string(slot) + "にセーブしました" : "Saved to data" + std::to_string(slot);
}

std::string offline_text(bool ja) {
  return ja ? "\nオフラインのため広告なしでセーブしました" : "\nOffline: saved without an ad";
}

std::string trouble_text(scene::Preferences::Trouble t, const std::string& problem, bool ja) {
  using T = scene::Preferences::Trouble;
  const char* words = nullptr;
  // The Japanese words are kept here, the English ones come from plain_words. For none and other,
  // words stays null and the store's own problem text is shown instead.
  switch (t) {
    case T::read_only: words = "ファイルかフォルダーが読み取り専用です"; break;
    case T::cannot_open: words = "ファイルを開けません"; break;
    case T::not_a_file: words = "フォルダーなどがファイルの名前を使っています"; break;
    case T::no_permission: words = "アクセスが許可されていません"; break;
    case T::disk_full: words = "ディスクがいっぱいです"; break;
    case T::disk_error: words = "ディスクのエラーです"; break;
    case T::busy: words = "ほかのプログラムが使用中です"; break;
    case T::none: case T::other: break;
  }
  if (!words) return (ja ? "原因：" : "Reason: ") + problem;
  return ja ? std::string("原因：") + words : std::string("Reason: ") + scene::Preferences::plain_words(t);
}

std::string overwrite_question(int slot, bool ja) {
  return ja ? "データ" + std::to_string(slot) + "のムービーを上書きしますか？"
            : "Save over the movie in data" + std::to_string(slot) + "?";
}

std::string frames_text(int n, bool ja) {
  if (ja) return std::to_string(n) + "コマ";
  // Only 1 takes the singular, so 0 reads "0 frames".
  return std::to_string(n) + (n == 1 ? " frame" : " frames");
}

std::optional<std::string> date_text(const std::string& stored, bool ja) {
  std::tm tm{};
  int y, mo, d, h, mi, sec;
  char z = 0;
  // All seven parts must be read and the last must be Z; a time without its zone gives six and is
  // refused.
  if (std::sscanf(stored.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &z) != 7 || z != 'Z') return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60) return std::nullopt;
  tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = sec;
  // timegm takes the fields as UTC, where mktime would take them as local. Nine hours ahead of
  // UTC, T09:40:00Z becomes 18:40, and the day can move on with it.
  std::time_t t = timegm(&tm);
  std::tm local{};
  localtime_r(&t, &local);
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char hm[8];
  std::snprintf(hm, sizeof hm, "%02d:%02d", local.tm_hour, local.tm_min);
  if (ja) return std::to_string(local.tm_mon + 1) + "月" + std::to_string(local.tm_mday) + "日 " + hm;
  return std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon] + " " + hm;
}

}  // namespace vantorel::storage
