#include "app/task_tray.h"

#include "store/cp932_codec.h"

#include <QCursor>

#include <map>

namespace zadariv {

namespace {

// Every icon of the process by its identifier: an icon answers to its identifier, so two
// may never share one.
std::map<int, TTaskTray*>& registry()
{
    static std::map<int, TTaskTray*> icons;
    return icons;
}

} // namespace

QString trayTip(const QString& tip)
{
    int bytes = 0;
    qsizetype end = 0;
    while (end < tip.size()) {
        const qsizetype length = tip.at(end).isHighSurrogate() && end + 1 < tip.size() ? 2 : 1;
        // A character the code page lacks travels as one "?".
        const int size = static_cast<int>(cp932::encode(QStringView(tip).mid(end, length)).bytes.size());
        if (bytes + size > TTaskTray::tipBytes)
            break;
        bytes += size;
        end += length;
    }
    return tip.left(end);
}

TTaskTray::TTaskTray(std::unique_ptr<TrayIcon> icon) : icon_(std::move(icon))
{
    // After the highest rather than after the latest taken, so that a renumbered icon can
    // never be handed out twice.
    id_ = registry().empty() ? 1 : registry().rbegin()->first + 1;
    registry()[id_] = this;
    icon_->pressed = [this](Qt::MouseButton button) { mouseDown(button); };
    icon_->doubleClicked = [this](Qt::MouseButton button) {
        if (OnDblClick)
            OnDblClick(button);
    };
}

TTaskTray::~TTaskTray()
{
    remove();
    registry().erase(id_);
}

void TTaskTray::setIcon(const QIcon& image)
{
    if (image.isNull()) {
        image_ = QIcon();
        remove();
        return;
    }
    image_ = image;
    addOrUpdate();
}

void TTaskTray::setIconID(int id)
{
    if (id < 1)
        throw TrayError(QStringLiteral("0以下は指定できません"));
    if (id == id_)
        return;
    if (registry().contains(id))
        throw TrayError(QStringLiteral("同じアイコン識別子が有ります"));
    const bool wasRegistered = registered_;
    remove();
    registered_ = wasRegistered;
    registry().erase(id_);
    id_ = id;
    registry()[id_] = this;
    addOrUpdate();
}

void TTaskTray::setTipString(const QString& tip)
{
    if (tip == tip_)
        return;
    tip_ = tip;
    addOrUpdate();
}

void TTaskTray::setRegistered(bool on)
{
    if (!on) {
        remove();
        return;
    }
    if (image_.isNull())
        throw TrayError(QStringLiteral("アイコンが指定されていません"));
    registered_ = true;
    addOrUpdate();
}

void TTaskTray::setPopupMenuR(QMenu* menu)
{
    popupR_ = menu;
    icon_->setContextMenu(menu);
}

void TTaskTray::addOrUpdate()
{
    if (!registered_)
        return;
    icon_->setIcon(image_);
    icon_->setToolTip(trayTip(tip_));
    if (!added_ && !icon_->show()) {
        // Not shown is not registered: later changes must not keep knocking.
        registered_ = false;
        throw TrayError(QStringLiteral("タスクトレイに登録できません"));
    }
    added_ = true;
}

void TTaskTray::remove()
{
    if (added_)
        icon_->hide();
    added_ = false;
    registered_ = false;
}

void TTaskTray::mouseDown(Qt::MouseButton button)
{
    if (handling_)
        return;
    handling_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{handling_};
    if (OnMouseDown)
        OnMouseDown(button);
    if (button == Qt::LeftButton && popupL_)
        popupL_->popup(QCursor::pos());
}

} // namespace zadariv
