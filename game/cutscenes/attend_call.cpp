/*
 * Plays the emergency call as a timed sequence and types label texts out. AttendCall() sets both
 * animators and starts Waiting(), whose last steps depend on the ending_ given by the subclass.
 * The callers are looked up again at each use, so they must still exist whenever Waiting() reaches
 * them. AutoType works apart from the call: on_enable() takes the label's text, TypeText() shows
 * ever longer prefixes of it, and on_disable() puts the whole text back if typing was cut short.
 */
#include "game/cutscenes/attend_call.h"

#include "engine/core/world.h"
#include "game/cutscenes/shooting_scenes.h"
#include "game/rescue/kx_game_manager.h"

namespace game {

namespace {

// UTF-8 text as UTF-16 units, and back. Bytes that are no UTF-8 stand for
// themselves (as Latin-1), so nothing of a label's text is lost.
std::u16string to_utf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many continuation bytes follow, each adding six bits: 0xC3 0xA9 has
    // one, giving (0x03 << 6) | 0x29 = 0xE9.
    const int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
    // A byte from 0x80 to 0xBF cannot lead a character, so it fails here with no extra bytes to
    // check.
    bool ok = b < 0x80 || extra > 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    if (!ok) {
      out.push_back(b);
      // Only the one byte is used up; those after it are tried again as leads, so a broken
      // sequence does not swallow a good character behind it.
      i += 1;
      continue;
    }
    i += 1 + extra;
    if (c >= 0x10000) {
      // Characters beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, whose upper and
      // lower ten bits give 0xD83D and 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

// The lead byte holds the top bits and each further byte the next six: 0x1F600 comes out as F0 9F
// 98 80.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The first `count` units as UTF-8; the first half of a pair shows with its second.
std::string utf8_prefix(const std::u16string& units, size_t count) {
  std::string out;
  // `count` must not exceed units.size(), as the units are read without a check.
  for (size_t i = 0; i < count; ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // The prefix ends between the two halves, so it stops before the pair; that typing step
      // shows the same text as the one before.
      if (i + 1 >= count) break;
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// The call

void AttendCallBase::AttendCall() {
  set_call(true, 2);
  set_call(false, 2);
  start_sequence(Waiting());
}

// Throws instead of returning null, so set_call() and Waiting() can use the result directly.
engine::GameObject& AttendCallBase::caller(bool doctor) const {
  const Callers c = callers();
  engine::GameObject* who = doctor ? c.doctor : c.police;
  if (!who) throw engine::MissingReference(nullptr);  // not one of our fields: the scene's
  return *who;
}

void AttendCallBase::set_call(bool doctor, int32_t value) {
  engine::GameObject& who = caller(doctor);
  auto* animator = who.get_component<engine::Animator>();
  if (!animator) throw engine::MissingReference(nullptr);  // not one of our fields: the scene's
  animator->set_integer("Call", value);
}

engine::Sequence AttendCallBase::Waiting() {
  co_await engine::wait(2.f);
  First->set_active(true);
  co_await engine::wait(10.f);
  Second->set_active(true);
  co_await engine::wait(10.f);
  First->set_active(false);
  Second->set_active(false);
  set_call(true, 3);
  co_await engine::wait(2.f);
  set_call(false, 3);
  co_await engine::wait(3.f);
  // 27 s into the call; the manager is first needed here, and its instance must exist by now.
  KX_GameManager& manager = *KX_GameManager::instance;
  const std::string& briefing = manager.current_level().levelInstruction;
  if (ending_ == Ending::Skip) manager.InstructionText->set_text(briefing);
  // The callers are not used after this, so only the manager matters for the rest of the sequence.
  caller(true).set_active(false);
  co_await engine::wait(ending_ == Ending::Skip ? 2.4f : 4.f);
  switch (ending_) {
    case Ending::Skip:
      manager.skip();
      break;
    case Ending::Briefing:
      manager.InstructionText->set_text(briefing);
      manager.InstructionPannel->set_active(true);
      break;
    case Ending::BriefingAsItIs:
      manager.InstructionPannel->set_active(true);
      log().info("working Typeing" + briefing);
      break;
  }
}

AttendCallBase::Callers AttendCall6::callers() const {
  Shooting* scene = world().find_object_of_type<Shooting>();
  // An empty pair lets caller() report the missing scene as a MissingReference.
  if (!scene) return {};
  return {scene->doctorMan.get(), scene->policeMan.get()};
}

// ---------------------------------------------------------------------------
// AutoType

void AutoType::reflect(engine::TypeBuilder<AutoType>& t) {
  t.field<&AutoType::letterPause>("letterPause").field<&AutoType::okBt>("okBt").field<&AutoType::message>("message");
}

void AutoType::on_enable() {
  if (engine::GameObject* button = okBt.get()) button->set_active(false);
  auto& label = engine::require_component<engine::TextLabel>(engine::Ref<engine::GameObject>(&game_object()));
  // The text must be taken before the label is emptied, since TypeText() and on_disable() both
  // work from `message`.
  message = label.text();
  label.set_text("");
  start_sequence(TypeText(label));
}

void AutoType::on_disable() {
  // Left part-way, the label keeps its whole text, so the next enable types
  // all of it again rather than the part already shown.
  if (!typing_) return;
  typing_ = false;
  // Typing ends before the label is written, so no later prefix can replace the full text.
  stop_sequences();
  if (auto* label = game_object().get_component<engine::TextLabel>()) label->set_text(message);
}

engine::Sequence AutoType::TypeText(engine::TextLabel& label) {
  const engine::Ref<engine::TextLabel> keep(&label);
  // Converted once at the start, so a change to `message` while typing does not alter what is
  // typed.
  const std::u16string units = to_utf16(message);
  typing_ = true;
  for (size_t i = 0; i < units.size(); ++i) {
    keep->set_text(utf8_prefix(units, i + 1));
    // The pause also follows the last unit, so okBt appears one letterPause after the text is
    // complete: 100 units at 0.02 s take about 2 s. An empty text shows the button without any
    // pause.
    co_await engine::wait(letterPause);
  }
  typing_ = false;
  if (engine::GameObject* button = okBt.get()) button->set_active(true);
}

}  // namespace game
