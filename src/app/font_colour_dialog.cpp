#include "app/font_colour_dialog.h"

#include "app/settings_dialog.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadariv {

FontColourDialog::FontColourDialog(const QFont& font, Colour colour, ColourChooser chooseColour, QWidget* parent)
    : QDialog(parent), colour_(colour), chooseColour_(std::move(chooseColour))
{
    setWindowTitle(QStringLiteral("フォント"));
    // Qt's own dialog as a part of this one: its buttons give way to ours below.
    // A family the desktop lacks is drawn in a substitute: the list starts on that one,
    // not on whatever comes first, so OK alone keeps what the user sees.
    QFont shown = font;
    shown.setFamily(QFontInfo(font).family());
    fonts_ = new QFontDialog(shown, this);
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);

    colourButton_ = new QPushButton(QStringLiteral("      "), this);
    colourButton_->setObjectName(QStringLiteral("fontColour"));
    auto* colourLabel = new QLabel(QStringLiteral("色(&C):"), this);
    colourLabel->setBuddy(colourButton_);
    connect(colourButton_, &QPushButton::clicked, this, [this] {
        if (const std::optional<Colour> chosen = chooseColour_(colour_)) {
            colour_ = *chosen;
            showColour();
        }
    });
    showColour();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colourButton_);
    colourRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
}

QFont FontColourDialog::selectedFont() const
{
    return fonts_->currentFont();
}

void FontColourDialog::showColour()
{
    paintSwatch(*colourButton_, colour_);
}

} // namespace zadariv
