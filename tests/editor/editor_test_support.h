#pragma once
// Small helpers shared by the editor model tests.

#include "editor/model/editor_model.h"

#include <string>
#include <vector>

namespace zadariv::testing {

// Code page 932 bytes of a UTF-8 literal.
std::string sjis(const std::string& utf8);

// All display lines as stored.
std::vector<std::string> linesOf(const EditorModel& model);

// A model as the main window sets it up: wrap position 76, its options.
void configureLikeMainWindow(EditorModel& model);

// Loads bytes with a load mode.
void loadBytes(EditorModel& model, const std::string& bytes, int mode);

// The bytes of a native file holding these display lines with these records, so a test
// can start from any line layout, soft and empty lines included.
std::string nativeFile(const std::vector<std::string>& lines, const std::vector<LineAttrRecord>& records);

// Records every event, in order, as short strings ("insert 3", "undo 1 0", ...).
class RecordingObserver : public EditorObserver {
public:
    std::vector<std::string> events;
    void lineInsert(int index, std::string& text) override;
    void lineDelete(int index) override;
    void beforeChange(int index, std::string& text, bool& canModify) override;
    void change() override;
    void undoChange(bool canUndo, bool canRedo) override;
    void select() override { events.push_back("select"); }
    void disSelect() override { events.push_back("disSelect"); }
    int count(const std::string& prefix) const;
};

} // namespace zadariv::testing
