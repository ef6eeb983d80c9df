#pragma once

#include "platform/core/TextRecord.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

enum class TDBcvtDateFormat { dfWindows, dfMDY, dfDMY, dfYMD, dfBCD };
enum class TDBcvtMode { mCopy, mAppend, mUpdate, mAppendUpdate };

// One column of the record being imported.
struct TFieldStream {
    int Width = 0;       // characters; 0 for delimited records
    QString Text;        // as cut from the current record
    int FieldIndex = -1; // the destination field; -1 for a SKIP column or when nothing is written
    QByteArray Bytes;    // a memo field's own bytes
};

// The row about to be written, read and changed by name as on a Table.
class ImportRow : public Dataset
{
    Q_OBJECT
public:
    explicit ImportRow(const TableDef &def);

    bool isNew() const { return m_new; }
    // An existing row's field as the table holds it, before the file's columns went in; null for a
    // new row.
    QVariant storedValue(int index) const { return m_stored.value(index); }

    int fieldCount() const override { return int(m_def.fields.size()); }
    const FieldDef &fieldDef(int index) const override { return m_def.fields.at(index); }
    int findField(const QString &name) const override { return m_def.fieldIndex(name); }
    QVariant fieldValue(int index) const override { return m_values.value(index); }
    void setFieldValue(int index, const QVariant &value) override;

private:
    friend class TAscii2DB;
    TableDef m_def;
    QVector<QVariant> m_values;
    QVector<QVariant> m_original; // the existing row's values; its key finds it again
    QVector<QVariant> m_stored;   // the existing row's fields as read
    bool m_new = true;
};

// Reads a delimited or fixed-width text file into a table, one row per record, by a field list.
// A writing run is one transaction (a savepoint inside the caller's): it keeps its rows only when
// it read the whole file; any stop, also the record-error limit, leaves the table as it was.
class TAscii2DB : public QObject
{
    Q_OBJECT
public:
    struct Counts {
        int recordsRead = 0;     // physical records, empty and comment ones included
        int recordsWithFields = 0;
        int appended = 0;
        int updated = 0;
        int skipped = 0;         // through OnParse
        int emptyOrComment = 0;
        int wrongFieldCount = 0;
        int conversionErrors = 0;
        int keyViolations = 0;
        int memoTooLong = 0;
        int recordErrors = 0;    // counted against MaxRecordErrors
    };

    // owner: the form the progress window is centred over.
    explicit TAscii2DB(QWidget *owner = nullptr);
    ~TAscii2DB() override;

    QString AbortCaption() const { return m_abortCaption; }
    void setAbortCaption(const QString &v) { m_abortCaption = v; }
    bool AllowComments() const { return m_format.allowComments; }
    void setAllowComments(bool v) { m_format.allowComments = v; }
    bool AnnotateErrorFile() const { return m_annotate; }
    void setAnnotateErrorFile(bool v) { m_annotate = v; }
    QString AsciiFile() const { return m_asciiFile; }
    void setAsciiFile(const QString &v) { m_asciiFile = v.trimmed(); }
    TDBcvtDateFormat DateFormat() const { return m_dateFormat; }
    void setDateFormat(TDBcvtDateFormat v) { m_dateFormat = v; }
    QChar DateSeparat() const { return m_dateSeparat; }
    void setDateSeparat(QChar v) { m_dateSeparat = v; }
    QChar DecimalSeparat() const { return m_decimalSeparat; }
    void setDecimalSeparat(QChar v) { m_decimalSeparat = v; }
    QChar Delimiter() const { return m_format.delimiter; }
    void setDelimiter(QChar v) { m_format.delimiter = v; }
    Table *Destination() const { return m_destination; }
    void setDestination(Table *v) { m_destination = v; }
    QChar EndOfRecord() const { return m_format.endOfRecord; }
    void setEndOfRecord(QChar v) { m_format.endOfRecord = v.unicode() == 0 ? QChar(13) : v; }
    QString ErrorFile() const { return m_errorFile; }
    void setErrorFile(const QString &v) { m_errorFile = v.trimmed(); }
    TDBcvtEscapes Escapes() const { return m_format.escapes; }
    void setEscapes(TDBcvtEscapes v) { m_format.escapes = v; }
    QStringList FieldList() const { return m_fieldList; }
    void setFieldList(const QStringList &v) { m_fieldList = v; }
    bool FixedWidth() const { return m_fixedWidth; }
    void setFixedWidth(bool v) { m_fixedWidth = v; }
    int MaxRecordErrors() const { return m_maxRecordErrors; }
    void setMaxRecordErrors(int v) { m_maxRecordErrors = qMax(0, v); }
    int MaxFieldSize() const { return m_format.maxFieldSize; }
    void setMaxFieldSize(int v) { m_format.maxFieldSize = qMax(0, v); }
    TDBcvtMode Mode() const { return m_mode; }
    void setMode(TDBcvtMode v) { m_mode = v; }
    bool NamesFirst() const { return m_namesFirst; }
    void setNamesFirst(bool v) { m_namesFirst = v; }
    int NotifyCount() const { return m_notifyCount; }
    void setNotifyCount(int v) { m_notifyCount = v; }
    int RecordLimit() const { return m_recordLimit; }
    void setRecordLimit(int v) { m_recordLimit = qMax(0, v); }
    QChar Separator() const { return m_format.separator; }
    void setSeparator(QChar v) { m_format.separator = v; }
    QString ShowCaption() const { return m_showCaption; }
    void setShowCaption(const QString &v) { m_showCaption = v; }
    bool ShowDlg() const { return m_showDlg; }
    void setShowDlg(bool v) { m_showDlg = v; }
    bool WriteEnable() const { return m_writeEnable; }
    void setWriteEnable(bool v) { m_writeEnable = v; }
    // Number columns hold a number or nothing: one that is not blank but keeps no number once the
    // allowed characters are taken, or that keeps an exponent, is a conversion error (record error 22).
    // Off by default, where such a column gives an empty field and an exponent is read.
    bool StrictNumbers() const { return m_strictNumbers; }
    void setStrictNumbers(bool v) { m_strictNumbers = v; }

    std::function<void(TAscii2DB &sender)> OnNotifyCount;
    std::function<void(TAscii2DB &sender, QList<TFieldStream> &parsedList, const QString &aRecord,
                       int &numberOfFields)>
        OnParse;
    std::function<void(TAscii2DB &sender, ImportRow &aTable, bool &okToPost)> OnPrePost;

    void DoTransfer();
    static QString ErrorText(int code);
    // What went wrong, for the user: a Dutch text of the code, the component's own words in brackets.
    QString Melding(int code) const;

    // The outcome of the last run.
    int ErrorCode() const { return m_errorCode; }
    int ErrorLine() const { return m_errorLine; }   // record of the first record error
    int ErrorField() const { return m_errorField; } // its field number + 1
    const Counts &counts() const { return m_counts; }
    bool stoppedByErrorLimit() const { return m_stoppedByLimit; }
    bool running() const { return m_running; }

private:
    class Run;
    friend class Run;

    QPointer<QWidget> m_owner;
    QString m_abortCaption = QStringLiteral("&Cancel");
    bool m_annotate = false;
    QString m_asciiFile;
    TDBcvtDateFormat m_dateFormat = TDBcvtDateFormat::dfWindows;
    QChar m_dateSeparat = u'/';
    QChar m_decimalSeparat = u'.';
    QPointer<Table> m_destination;
    QString m_errorFile;
    QStringList m_fieldList;
    bool m_fixedWidth = false;
    int m_maxRecordErrors = 1;
    TDBcvtMode m_mode = TDBcvtMode::mCopy;
    bool m_namesFirst = false;
    int m_notifyCount = 100;
    int m_recordLimit = 0;
    QString m_showCaption = QStringLiteral("Transfer Progress");
    bool m_showDlg = false;
    bool m_writeEnable = true;
    bool m_strictNumbers = false;
    RecordFormat m_format; // end of record, comments, longest field, separator, delimiter, escapes

    int m_errorCode = 0;
    int m_errorLine = 0;
    int m_errorField = 0;
    Counts m_counts;
    bool m_stoppedByLimit = false;
    bool m_running = false;
};
