#pragma once
// The font chooser with the font's colour beside it: Qt's font dialog has the style,
// underline and strike-out but no colour, and a box font or an editor font is chosen
// together with its colour.

#include "store/colour.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

class QFontDialog;
class QPushButton;

namespace zadariv {

class FontColourDialog : public QDialog {
    Q_OBJECT
public:
    // chooseColour asks for a colour (Qt's colour dialog in the program); nullopt when
    // the user cancels it.
    using ColourChooser = std::function<std::optional<Colour>(Colour initial)>;

    FontColourDialog(const QFont& font, Colour colour, ColourChooser chooseColour, QWidget* parent = nullptr);

    QFont selectedFont() const;
    Colour colour() const { return colour_; }
    QPushButton* colourButton() const { return colourButton_; }

private:
    void showColour();

    QFontDialog* fonts_ = nullptr;
    QPushButton* colourButton_ = nullptr;
    Colour colour_;
    ColourChooser chooseColour_;
};

} // namespace zadariv
