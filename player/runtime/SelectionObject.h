#pragma once
// Selection: the focus (getFocus, setFocus) and the selection of the focused text field
// (getBeginIndex, getEndIndex, getCaretIndex, setSelection), with listeners that hear
// onSetFocus (see Focus.h). Indices are -1 while no text field has the focus.

namespace quorlin::runtime {

class TScripts;

void InstallSelection(TScripts& scripts);

}  // namespace quorlin::runtime
