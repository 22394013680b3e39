/*
 * Drives one text field through dispatched input events and checks the text it stores, the text it
 * displays and the callbacks it fires. The fixture's SetUp subscribes to both callbacks and clicks
 * the field at the canvas centre, so a test body starts with it focused. Characters arrive as
 * UTF-8 Text events and editing keys as KeyPress events, both through the same dispatcher.
 */
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Text.h"

using namespace plat;

namespace {

struct InputTest : UiFixture {
  InputField* field = build.MakeInput(root, "Name", {600, 100}, {0, 0}, "Your name");
  std::vector<std::string> changes, ends;
  void SetUp() override {
    field->onValueChanged.push_back([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.push_back([this](const std::string& s) { ends.push_back(s); });
    Click(At(0, 0));  // focus
  }
  void Type(const std::string& s) { ui.Dispatch(InputEvent::Text(s)); }
  void Key(InputEvent::Key k, bool shift = false, bool ctrl = false) {
    ui.Dispatch(InputEvent::KeyPress(k, shift, ctrl));
  }
};

}  // namespace

TEST_F(InputTest, TypesChineseAndAccentsAndDeletesWholeCharacters) {
  ASSERT_TRUE(field->focused());
  Type("台球");
  Type(" São João");
  EXPECT_EQ(field->text(), "台球 São João");
  EXPECT_EQ(field->textComponent.lock()->text, "台球 São João");
  Key(InputEvent::Key::Backspace);  // "o"
  Key(InputEvent::Key::Backspace);  // "ã": two bytes, one character
  EXPECT_EQ(field->text(), "台球 São Jo");
  Key(InputEvent::Key::Home);
  Key(InputEvent::Key::Delete);  // "台": three bytes
  EXPECT_EQ(field->text(), "球 São Jo");
  EXPECT_EQ(changes.back(), "球 São Jo");
}

TEST_F(InputTest, CompositionShowsAtTheCaretUntilCommitted) {
  Type("ab");
  // Puts the caret between "a" and "b", so the composition has to appear inside the text: "a" +
  // "zhong" + "b".
  Key(InputEvent::Key::Left);
  InputEvent edit;
  edit.type = InputEvent::Type::TextEditing;
  edit.text = "zhong";
  ui.Dispatch(edit);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(field->DisplayText(), "azhongb");
  Key(InputEvent::Key::Backspace);  // the IME owns the keys while composing
  EXPECT_EQ(field->text(), "ab");
  // A Text event commits: it takes the place of the pending "zhong" at the caret.
  Type("中");
  EXPECT_EQ(field->text(), "a中b");
  EXPECT_EQ(field->DisplayText(), "a中b");
}

TEST_F(InputTest, SelectionIsReplacedByTyping) {
  Type("hello world");
  // Shift+Left extends the selection by one character, so five presses from the end select
  // "world".
  Key(InputEvent::Key::Left, true);
  Key(InputEvent::Key::Left, true);
  Key(InputEvent::Key::Left, true);
  Key(InputEvent::Key::Left, true);
  Key(InputEvent::Key::Left, true);
  Type("pool");
  EXPECT_EQ(field->text(), "hello pool");
  Key(InputEvent::Key::A, false, true);
  Key(InputEvent::Key::Backspace);
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->placeholder.lock()->enabled());
}

TEST_F(InputTest, ContentTypesAndLimitFilterInput) {
  struct Case {
    InputField::ContentType type;
    int limit;
    std::vector<std::string> typed;
    std::string expected, shown;
  };
  using CT = InputField::ContentType;
  // In the integer row "-12a3" loses its letter and the later "-" is refused because it isn't
  // leading, giving "-1234". The decimal row refuses a second point. The limit counts characters,
  // not bytes: "ação" is six bytes yet fits in 4. A limit of 0 means unlimited.
  std::vector<Case> cases = {
      {CT::IntegerNumber, 0, {"-12a3", "-", "4"}, "-1234", "-1234"},
      {CT::DecimalNumber, 0, {"3.1", ".4", "x5"}, "3.145", "3.145"},
      {CT::Alphanumeric, 0, {"ab c", "ç1"}, "abc1", "abc1"},
      {CT::Standard, 4, {"ação", "ok"}, "ação", "ação"},
      {CT::Password, 0, {"sé"}, "sé", "**"},
      {CT::Standard, 0, {"a\tb\n"}, "ab", "ab"},
  };
  for (auto& c : cases) {
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->SetText("");
    for (auto& t : c.typed) Type(t);
    EXPECT_EQ(field->text(), c.expected) << int(c.type);
    EXPECT_EQ(field->DisplayText(), c.shown) << int(c.type);
  }
}

TEST_F(InputTest, FocusEndsOnEnterOrAPressElsewhere) {
  Type("x");
  Key(InputEvent::Key::Enter);
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ends, (std::vector<std::string>{"x"}));
  Type("ignored");
  EXPECT_EQ(field->text(), "x");
  Click(At(0, 0));
  // Screen y is 160 here, well outside the field's 910 to 1010, so the press ends the edit.
  // onEndEdit fires again although the text is unchanged.
  Click(At(0, 800));
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ends.size(), 2u);
  field->SetInteractable(false);
  Click(At(0, 0));
  EXPECT_FALSE(field->focused());
}
