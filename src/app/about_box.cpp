/*
 * Builds the About dialog: the application icon at an enlarged size beside the product name, the
 * build's version and one more label, over an OK button that accepts the dialog. Nested box
 * layouts place the icon column left of the text column, and the outer layout sets the dialog's
 * size.
 */
#include "app/about_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace zadariv {

QString programVersion()
{
    return QStringLiteral(ZADARIV_VERSION);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("トベ綴箱 - バージョン情報"));

    auto* icon = new QLabel(this);
    // Twice the style's large icon size, so the picture follows the style's metric instead of a
    // fixed pixel count.
    const int side = style()->pixelMetric(QStyle::PM_LargeIconSize) * 2;
    icon->setPixmap(QApplication::windowIcon().pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);

    auto* product = new QLabel(QStringLiteral("綴箱"), this);
    QFont productFont = product->font();
    // 1.6 times the label's own point size, made bold, so the product name stands above the
    // smaller version lines.
    productFont.setPointSizeF(productFont.pointSizeF() * 1.6);
    productFont.setBold(true);
    product->setFont(productFont);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(new QLabel(QStringLiteral("Version ") + programVersion(), this));
    texts->addWidget(new QLabel(QStringLiteral("TOVELA-BOX "), this));
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(texts);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace zadariv
