#include "client/font_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdlib>

namespace ventolux {

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

const NamedColor kColors[] = {
    {"Schwarz", 0x000000}, {"Dunkelrot", 0x800000}, {"Grün", 0x008000}, {"Olivgrün", 0x808000},
    {"Marineblau", 0x000080}, {"Lila", 0x800080}, {"Aquamarin", 0x008080}, {"Grau", 0x808080},
    {"Silber", 0xC0C0C0}, {"Rot", 0xFF0000}, {"Hellgrün", 0x00FF00}, {"Gelb", 0xFFFF00},
    {"Blau", 0x0000FF}, {"Fuchsia", 0xFF00FF}, {"Hellblau", 0x00FFFF}, {"Weiß", 0xFFFFFF},
};

QIcon Swatch(const QColor& color)
{
    QPixmap pm(24, 12);
    pm.fill(color);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 23, 11);
    return QIcon(pm);
}

// A label's text without the "&" marks of its shortcut key ("&&" is one "&").
QString WithoutMnemonics(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

} // namespace

TFontDialog::TFontDialog(const QString& name, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(QFontDialog::tr("Select Font"));
    chooser_ = new QFontDialog(this);
    chooser_->setWindowFlags(Qt::Widget);
    chooser_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    chooser_->setSizeGripEnabled(false);
    // The chooser's family and style fields pass the focus to the list below them, whose label
    // names them too.
    for (QLineEdit* field : chooser_->findChildren<QLineEdit*>()) {
        if (!field->focusProxy() || !field->accessibleName().isEmpty())
            continue;
        for (const QLabel* label : chooser_->findChildren<QLabel*>())
            if (label->buddy() == field->focusProxy())
                field->setAccessibleName(WithoutMnemonics(label->text()));
    }

    colors_ = new QComboBox(this);
    colors_->setObjectName("FontColor");
    for (const NamedColor& c : kColors)
        colors_->addItem(Swatch(QColor(c.rgb)), QString::fromUtf8(c.name), QColor(c.rgb));

    auto* colorRow = new QHBoxLayout;
    auto* colorLabel = new QLabel(QStringLiteral("&Farbe:"), this);
    colorLabel->setBuddy(colors_);
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(colors_);
    colorRow->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chooser_);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

void TFontDialog::SetFont(const QFont& font)
{
    // A generic family ("Sans Serif") is shown as the face it stands for, with the style of
    // that face that has the font's weight and slant, so the lists select what the font is.
    QFont shown = font;
    if (!QFontDatabase::hasFamily(shown.family()))
        shown.setFamily(QFontInfo(font).family());
    const QString family = shown.family();
    QString style;
    int best = 0;
    const int stretch = font.stretch() == QFont::AnyStretch ? QFont::Unstretched : font.stretch();
    for (const QString& s : QFontDatabase::styles(family)) {
        const QFont candidate = QFontDatabase::font(family, s, 10);
        if (candidate.style() != font.style())
            continue;
        const int stretchOf = candidate.stretch() == QFont::AnyStretch ? QFont::Unstretched : candidate.stretch();
        const int score = std::abs(candidate.weight() - font.weight()) + std::abs(stretchOf - stretch) * 10;
        // On a tie the plainer (shorter) style name: "Book" before "Condensed".
        if (style.isEmpty() || score < best || (score == best && s.size() < style.size())) {
            style = s;
            best = score;
        }
    }
    if (!style.isEmpty())
        shown.setStyleName(style);
    // The lists follow a new font only when its family differs from the one shown.
    for (const QString& other : QFontDatabase::families())
        if (other != family) {
            chooser_->setCurrentFont(QFont(other));
            break;
        }
    chooser_->setCurrentFont(shown);
}

QFont TFontDialog::Font() const
{
    // Every property is the dialog's choice, none inherited from where the font is applied.
    QFont font = chooser_->currentFont();
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

void TFontDialog::SetColor(const QColor& color)
{
    int index = colors_->findData(color);
    if (index < 0) {
        colors_->addItem(Swatch(color), color.name(QColor::HexRgb).toUpper(), color);
        index = colors_->count() - 1;
    }
    colors_->setCurrentIndex(index);
}

QColor TFontDialog::Color() const
{
    return colors_->currentData().value<QColor>();
}

} // namespace ventolux
