#include "catalogue/TfrmPic_List.h"

#include "catalogue/ArticleFileWindows.h"
#include "catalogue/ArticleFiles.h"
#include "catalogue/TfrmPic_V.h"
#include "data/TfrmDM.h"
#include "platform/PictureFile.h"
#include "widgets/SlotGuard.h"

#include <QAbstractListModel>
#include <QCache>
#include <QFileInfo>
#include <QListView>
#include <QVBoxLayout>

namespace {

constexpr int side = 200;

// Item names with thumbnails read when the view first asks for them.
class TileModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void reset(QList<qint64> ids, QStringList names) {
        beginResetModel();
        ids_ = std::move(ids);
        names_ = std::move(names);
        thumbnails_.clear();
        endResetModel();
    }
    qint64 id(int row) const { return ids_.value(row); }
    const QList<qint64>& ids() const { return ids_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(ids_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= ids_.size())
            return {};
        const int row = index.row();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return names_.at(row);
        case Qt::DecorationRole:
            return thumbnail(ids_.at(row));
        case Qt::UserRole:
            return ids_.at(row);
        default:
            return {};
        }
    }

private:
    QPixmap thumbnail(qint64 id) const {
        if (QPixmap* cached = thumbnails_.object(id))
            return *cached;
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        const QString file =
            ArticleFiles::thumbnailOf(ArticleFileWindows::pictureFile(QString::number(id)));
        if (QFileInfo(file).isFile()) {
            QImage image;
            if (PictureFile::read(file, &image, nullptr, qint64(side) * side))
                pixmap = QPixmap::fromImage(
                    image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        thumbnails_.insert(id, new QPixmap(pixmap));
        return pixmap;
    }

    QList<qint64> ids_;
    QStringList names_;
    mutable QCache<qint64, QPixmap> thumbnails_{400};
};

} // namespace

TfrmPic_List::TfrmPic_List(QWidget* parent) : QDialog(parent), view_(new QListView(this)) {
    setObjectName(QStringLiteral("TfrmPic_List"));
    setWindowTitle(QStringLiteral("图片列表"));
    setModal(true);
    resize(960, 530);
    view_->setObjectName(QStringLiteral("ScrollBox1"));
    view_->setViewMode(QListView::IconMode);
    view_->setMovement(QListView::Static);
    view_->setResizeMode(QListView::Adjust);
    view_->setWrapping(true);
    view_->setUniformItemSizes(true);
    view_->setIconSize(QSize(side, side));
    view_->setGridSize(QSize(224, 240));
    view_->setSpacing(0);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setModel(new TileModel(this));
    connect(view_, &QListView::clicked, this, &TfrmPic_List::ImgClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
}

QList<qint64> TfrmPic_List::tileIds() const {
    return static_cast<TileModel*>(view_->model())->ids();
}

void TfrmPic_List::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        SlotGuard::run(this, [this] { myRef(); });
    }
}

void TfrmPic_List::myRef() {
    const RowSet rs =
        DM().db().query(QStringLiteral("select ID, AName from UArticle where (ID > 0) ") +
                            theCondition + QStringLiteral(" ORDER BY ID"),
                        theParams);
    QList<qint64> ids;
    QStringList names;
    ids.reserve(rs.count());
    names.reserve(rs.count());
    for (int i = 0; i < rs.count(); ++i) {
        ids << rs.integer(i, QStringLiteral("ID"));
        names << rs.text(i, QStringLiteral("AName"));
    }
    static_cast<TileModel*>(view_->model())->reset(std::move(ids), std::move(names));
}

void TfrmPic_List::ImgClick(const QModelIndex& tile) {
    if (!tile.isValid())
        return;
    const qint64 id = tile.data(Qt::UserRole).toLongLong();
    SlotGuard::run(this, [&] {
        const RowSet rs = DM().db().query(
            QStringLiteral("select AName, theNum from UArticle where (ID = ?)"), {id});
        if (rs.isEmpty())
            return;
        TfrmPic_V viewer(this);
        viewer.setWindowTitle(rs.text(0, QStringLiteral("theNum")) + QLatin1Char(' ') +
                              rs.text(0, QStringLiteral("AName")));
        viewer.theFile = ArticleFileWindows::pictureFile(QString::number(id));
        viewer.exec();
    });
}
