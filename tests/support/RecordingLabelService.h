#pragma once

#include "platform/print/LabelService.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>

// Stands in for the label software while it is installed: keeps what it was asked (labels opened,
// texts put into objects, copies printed) and fails the operations a test says should fail.
class RecordingLabelService : public LabelService
{
public:
    QString loadedLabel = QStringLiteral("Adreslabel");
    QStringList objects{QStringLiteral("Adres")};
    QStringList printerNames{QStringLiteral("DYMO LabelWriter 450")};
    bool failOpen = false, failSelect = false, failSetText = false, failPrint = false;
    QStringList missing; // labels that fail to open

    QStringList opened;
    QString selectedPrinter;
    QMap<QString, QString> texts;
    QList<int> printed; // the copies of every print that succeeded
    std::function<void()> onPrint; // runs when a print is asked, to look at the caller meanwhile

    bool openLabel(const QString &name) override
    {
        opened << name;
        if (failOpen || missing.contains(name))
            return false;
        loadedLabel = name;
        return true;
    }
    QString labelName() const override { return loadedLabel; }
    QStringList printers() const override { return printerNames; }
    bool selectPrinter(const QString &printer) override
    {
        if (failSelect || !printerNames.contains(printer))
            return false;
        selectedPrinter = printer;
        return true;
    }
    QStringList objectNames() const override { return objects; }
    bool setObjectText(const QString &object, const QString &text) override
    {
        if (failSetText || !objects.contains(object))
            return false;
        texts[object] = text;
        return true;
    }
    bool print(int copies) override
    {
        if (onPrint)
            onPrint();
        if (failPrint)
            return false;
        printed << copies;
        return true;
    }
};

// Installs a recording label service for as long as it lives.
struct LabelServiceRecording {
    std::shared_ptr<RecordingLabelService> service = std::make_shared<RecordingLabelService>();
    std::shared_ptr<LabelService> previous = setLabelService(service);
    ~LabelServiceRecording() { setLabelService(previous); }
    RecordingLabelService *operator->() const { return service.get(); }
};
