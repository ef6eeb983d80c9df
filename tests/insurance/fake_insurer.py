#!/usr/bin/env python3
"""A stand-in for the insurer's SOAP service, for the tests only, on 127.0.0.1.

Serves one TLS port and one plain port and prints "PORTS <tls> <plain>" when both listen. Every
request is checked (path, SOAPAction, content type, operation, parameters in order, credentials,
one application row with its 48 fields in order); a request that fails a check gets a SOAP fault
"verzoek afgekeurd: ..." so the test sees it. Each request that passes is appended to the log as
one JSON line: the operation and its parameters, the application row as a field list.

The answer comes from the scenario file, read at each request: lines "operation=scenario"
("*=scenario" for every operation); "ok" when none is given. Scenarios:
  ok            rows (3 tariff groups, 2 lock kinds, 2 countries; 3 coverages; number 4711)
  groups22      22 tariff groups          coverages21 / coverages12   21 or 12 coverages
  error0/1/3    plError true with 0, 1 or 3 error rows
  fault         a SOAP fault whose FaultDetail errorMessage echoes the password
  garbage       text that is no XML       silence   no answer for 60 seconds
  drop          the connection closes without an answer
  redirect      a 307 to another path
Python's standard library only.
"""
import argparse
import json
import ssl
import sys
import threading
import time
import xml.etree.ElementTree as ET
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

NS = "urn:kova:verzaanvraag:verzaanvraag"
ENV = "http://schemas.xmlsoap.org/soap/envelope/"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
ENC = "http://schemas.xmlsoap.org/soap/encoding/"

FIELDS = """w100_prdcd w100_plsnr w100_tarcd w100_twsnr w100_targrp w100_dlrnr w100_ingdt w100_ontdt
w100_vnaam w100_tnaam w100_naam w100_adres w100_hsnr w100_pc w100_wnpl w100_lndcd w100_gebdt w100_sexe
w100_reknr w100_rekid w100_tel w100_email w100_aandt w100_merk w100_type w100_framenr w100_uvrcd
w100_slt1typ w100_slt1sl w100_tagid w100_kntkn w100_mldcd w100_afgdt w100_bouwjr w100_bouwmnd w100_svjrn
w100_dklblcd w100_betcd w100_frmcd w100_nieuw w100_vrzbdr w100_premie w100_kosten w100_externid
w100_dococd w100_applid w100_info1 w100_info2""".split()

ROW_OPERATIONS = ("gettariefgroep", "getdekking", "getcommitaanvraag")
DEALER_OPERATIONS = ("getberichten", "getdealers", "getproducten")

ARGS = None
LOG_LOCK = threading.Lock()


class Refused(Exception):
    pass


def local(tag):
    return tag.rsplit("}", 1)[-1]


def check(handler, body):
    if handler.path != "/wsa/wsa1":
        raise Refused("pad " + handler.path)
    if handler.headers.get("SOAPAction") != '""':
        raise Refused("SOAPAction %r" % handler.headers.get("SOAPAction"))
    if handler.headers.get("Content-Type", "").lower().replace(" ", "") != "text/xml;charset=utf-8":
        raise Refused("content type %r" % handler.headers.get("Content-Type"))
    if b"<!DOCTYPE" in body:
        raise Refused("DTD")
    root = ET.fromstring(body.decode("utf-8"))
    if root.tag != "{%s}Envelope" % ENV:
        raise Refused("geen envelop")
    soap_body = root.find("{%s}Body" % ENV)
    if soap_body is None or len(soap_body) != 1:
        raise Refused("body")
    call = soap_body[0]
    if not call.tag.startswith("{%s}" % NS):
        raise Refused("namespace " + call.tag)
    operation = local(call.tag)
    params = list(call)
    names = [p.tag for p in params]
    if operation in ROW_OPERATIONS:
        expected = ["pcServiceId", "pcWachtwoord", "ttWsAanvraag"]
    elif operation in DEALER_OPERATIONS:
        expected = ["pcServiceId", "pcWachtwoord", "piDlrNr"]
    else:
        raise Refused("operatie " + operation)
    if names != expected:
        raise Refused("parameters %r" % names)
    if params[0].text != ARGS.service_id or params[1].text != ARGS.password:
        raise Refused("gebruiker of wachtwoord")
    entry = {"operation": operation, "port": handler.server.server_port}
    if operation in ROW_OPERATIONS:
        array = params[2]
        row_type = operation + "_ttWsAanvraagRow"
        if array.get("{%s}type" % XSI) != "ns:ArrayOf" + row_type:
            raise Refused("array type %r" % array.get("{%s}type" % XSI))
        if array.get("{%s}arrayType" % ENC) != "ns:%s[1]" % row_type:
            raise Refused("arrayType")
        items = list(array)
        if len(items) != 1 or items[0].tag != "item":
            raise Refused("%d rijen" % len(items))
        fields = list(items[0])
        if [f.tag for f in fields] != FIELDS:
            raise Refused("velden %r" % [f.tag for f in fields])
        entry["row"] = {f.tag: f.text or "" for f in fields}
    else:
        entry["piDlrNr"] = params[2].text
    return operation, entry


def scenario_for(operation):
    chosen = "ok"
    try:
        with open(ARGS.scenario_file, encoding="utf-8") as f:
            for line in f:
                key, _, value = line.strip().partition("=")
                if key in (operation, "*"):
                    chosen = value
    except FileNotFoundError:
        pass
    return chosen


def esc(text):
    return str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def array(name, row_type, rows):
    items = "".join(
        '<item xsi:type="ns:%s">%s</item>' % (row_type, "".join(
            '<%s xsi:type="xsd:%s">%s</%s>' % (k, t, esc(v), k) for k, t, v in row))
        for row in rows)
    return '<%s xsi:type="ns:ArrayOf%s" soapenc:arrayType="ns:%s[%d]">%s</%s>' % (
        name, row_type, row_type, len(rows), items, name)


def envelope(inner):
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<soap:Envelope xmlns:soap="%s" xmlns:soapenc="%s" xmlns:xsi="%s" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:ns="%s">'
            '<soap:Body>%s</soap:Body></soap:Envelope>' % (ENV, ENC, XSI, NS, inner)).encode("utf-8")


def fault(message):
    return envelope('<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Fout</faultstring>'
                    '<detail><ns2:FaultDetail xmlns:ns2="urn:soap-fault:details">'
                    '<errorMessage>%s</errorMessage><requestID>42</requestID></ns2:FaultDetail>'
                    '</detail></soap:Fault>' % esc(message))


def tariff_groups(n):
    return [[("PrdCd", "int", 1), ("TarCd", "int", 100 + i), ("TwsNr", "int", i),
             ("TwsOms", "string", "Tariefgroep %d" % i), ("PrdName", "string", "Fiets"),
             ("PrdOms", "string", "Fietsverzekering")] for i in range(1, n + 1)]


def coverages(n):
    return [[("DkCd", "int", i), ("DkLblCd", "int", 500 + i), ("Staffel", "decimal", "1000.00"),
             ("DkOrder", "int", i), ("SelOms", "string", "Dekking %d" % i), ("TarOms", "string", "T"),
             ("LTyd", "string", "3"), ("DkOms", "string", "D"), ("LblOms", "string", "L"),
             ("Premie", "decimal", "%d.%02d" % (40 + i, 5 * i % 100)), ("Kosten", "decimal", "7.5")]
            for i in range(1, n + 1)]


def answer(operation, scenario):
    errors = []
    plerror = "false"
    if scenario.startswith("error"):
        plerror = "true"
        count = int(scenario[5:])
        errors = [[("Key1", "string", ""), ("Key2", "string", ""), ("Key3", "string", ""),
                   ("FieldName", "string", "w100_pc"), ("ErrorId", "string", str(i)),
                   ("ErrorType", "string", "E"), ("ErrorMsg", "string", "Fout nummer %d" % i)]
                  for i in range(1, count + 1)]
    inner = ""
    if not errors and plerror == "false":
        if operation == "gettariefgroep":
            inner = (array("ttTarWs", "gettariefgroep_ttTarWsRow",
                           tariff_groups(22 if scenario == "groups22" else 3)) +
                     array("ttDefinitions", "gettariefgroep_ttDefinitionsRow",
                           [[("DefId", "int", 1), ("DefValue", "int", 11), ("DefDescr", "string", "Ringslot")],
                            [("DefId", "int", 2), ("DefValue", "int", 12), ("DefDescr", "string", "Kettingslot")]]) +
                     array("ttLand", "gettariefgroep_ttLandRow",
                           [[("LndCd", "int", 31), ("LndOms", "string", "Nederland")],
                            [("LndCd", "int", 32), ("LndOms", "string", "België")]]))
        elif operation == "getdekking":
            n = {"coverages21": 21, "coverages12": 12}.get(scenario, 3)
            inner = array("ttDekking", "getdekking_ttDekkingRow", coverages(n))
        elif operation == "getcommitaanvraag":
            inner = '<piAvNr xsi:type="xsd:int">%s</piAvNr>' % ("1234567890" if scenario == "bignumber" else "4711")
        elif operation == "getdealers":
            inner = array("ttWsDealer", "getdealers_ttWsDealerRow",
                          [[("DlrNr", "int", 20417), ("DlrNaam", "string", "Mulder & Zn <B.V.>"),
                            ("DlrAdres", "string", "Markt"), ("DlrHsnr", "string", "4"), ("DlrPc1", "int", 9711),
                            ("DlrPc2", "string", "AA"), ("DlrWnpl", "string", "Groningen")]])
        else:
            inner = ""
    elif operation == "getcommitaanvraag":
        inner = '<piAvNr xsi:type="xsd:int">0</piAvNr>'
    return envelope('<ns:%sResponse>%s<plError xsi:type="xsd:boolean">%s</plError>%s</ns:%sResponse>' % (
        operation, inner, plerror, array("ttError", operation + "_ttErrorRow", errors), operation))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, content_type="text/xml; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        try:
            operation, entry = check(self, body)
        except (Refused, ET.ParseError, UnicodeDecodeError) as e:
            with LOG_LOCK, open(ARGS.log, "a", encoding="utf-8") as log:
                log.write(json.dumps({"refused": str(e)}) + "\n")
            self.send(500, fault("verzoek afgekeurd: %s" % e))
            return
        with LOG_LOCK, open(ARGS.log, "a", encoding="utf-8") as log:
            log.write(json.dumps(entry, ensure_ascii=False) + "\n")
        scenario = scenario_for(operation)
        if scenario == "silence":
            time.sleep(60)
            return
        if scenario == "drop":
            self.close_connection = True
            return
        if scenario == "garbage":
            self.send(200, b"dit is geen soap <<<", "text/plain")
        elif scenario == "fault":
            self.send(500, fault("Onbekende dealer voor gebruiker %s met wachtwoord %s" % (ARGS.service_id, ARGS.password)))
        elif scenario == "redirect":
            self.send_response(307)
            self.send_header("Location", "http://127.0.0.1:%d/elders" % self.server.server_port)
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send(200, answer(operation, scenario))


class Server(ThreadingHTTPServer):
    daemon_threads = True


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--scenario-file", required=True)
    parser.add_argument("--service-id", required=True)
    parser.add_argument("--password", required=True)
    ARGS = parser.parse_args()

    tls = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(ARGS.cert, ARGS.key)
    tls.socket = context.wrap_socket(tls.socket, server_side=True)
    plain = Server(("127.0.0.1", 0), Handler)
    for server in (tls, plain):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORTS %d %d" % (tls.server_port, plain.server_port), flush=True)
    # Ends when the test closes our standard input (or kills us).
    sys.stdin.read()


if __name__ == "__main__":
    main()
