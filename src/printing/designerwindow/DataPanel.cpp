#include "printing/designerwindow/DataPanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace printing::designer;

DataPanel::DataPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panRubriques"));
    lblTitre = new QLabel;
    btnData = new QToolButton;
    btnData->setObjectName(QStringLiteral("btnData"));
    btnData->setText(QStringLiteral("Réf."));
    btnData->setToolTip(QStringLiteral("Passage Nom en clair/Nom du champs"));
    btnData->setCheckable(true);
    connect(btnData, &QToolButton::toggled, this, [this](bool on) { setReferences(on); });
    tvw = new QTreeWidget;
    tvw->setObjectName(QStringLiteral("tvwRubriques"));
    tvw->setHeaderHidden(true);
    tvw->setColumnCount(1);
    auto* head = new QHBoxLayout;
    head->addWidget(lblTitre, 1);
    head->addWidget(btnData);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    main->addLayout(head);
    main->addWidget(tvw);
    relabel();
}

void DataPanel::setGroups(const QList<DataGroup>& groups)
{
    const bool shown = isVisibleTo(parentWidget());
    setVisible(false);
    groups_ = groups;
    tvw->clear();
    for (const DataGroup& g : groups_) {
        auto* group = new QTreeWidgetItem(tvw);
        group->setData(0, NameRole, g.name);
        for (const DataEntry& e : g.entries) {
            auto* line = new QTreeWidgetItem(group);
            line->setData(0, KindRole, e.kind);
            line->setData(0, NameRole, e.name);
            line->setData(0, ObjectRole, e.object);
            line->setData(0, HeadingRole, e.heading);
            line->setData(0, FormatRole, e.format);
        }
    }
    relabel();
    setVisible(shown);
}

void DataPanel::setReferences(bool on)
{
    references_ = on;
    if (btnData->isChecked() != on)
        btnData->setChecked(on);
    relabel();
}

void DataPanel::relabel()
{
    lblTitre->setText(references_ ? QStringLiteral("Données (références)") : QStringLiteral("Données"));
    for (int i = 0; i < tvw->topLevelItemCount() && i < groups_.size(); ++i) {
        QTreeWidgetItem* group = tvw->topLevelItem(i);
        const DataGroup& g = groups_[i];
        group->setText(0, references_ ? g.name : g.display);
        for (int j = 0; j < group->childCount() && j < g.entries.size(); ++j) {
            const DataEntry& e = g.entries[j];
            group->child(j)->setText(0, references_ && e.kind != 206 ? e.name : e.display);
        }
    }
}
