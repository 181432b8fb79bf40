#pragma once

class QComboBox;

namespace datolino::look {

// A drop-down list of the bars: it opens below the box with at most 14 items of 14 pixels,
// scrolling when there are more.
void SetUpDropDown(QComboBox* box);

}  // namespace datolino::look
