"""A small HTTP proxy between calendrino-cli and the test's Radicale: it
counts what reaches the server, one line per request in the journal
("METHOD path status condition", the condition If-Match or If-None-Match), and can play another client that changes an event
just before calendrino-cli replaces it.

mandataire.py PORT_DU_SERVEUR JOURNAL [normal|conflit-une-fois|conflit-toujours|lent]
Prints the port it listens on, then serves until killed."""

import http.client
import http.server
import sys
import threading
import time

port_serveur = int(sys.argv[1])
journal = sys.argv[2]
maniere = sys.argv[3] if len(sys.argv) > 3 else "normal"
verrou = threading.Lock()
deja_changes = set()


def requete(methode, chemin, entetes, corps):
    connexion = http.client.HTTPConnection("127.0.0.1", port_serveur, timeout=600)
    connexion.request(methode, chemin, body=corps, headers=entetes)
    reponse = connexion.getresponse()
    lu = reponse.read()
    connexion.close()
    return reponse.status, reponse.getheaders(), lu


def changer_comme_un_autre_client(chemin, autorisation):
    """Another client edits the event: its ETag changes, our digest stays."""
    entetes = {"Authorization": autorisation} if autorisation else {}
    statut, _, corps = requete("GET", chemin, entetes, None)
    if statut != 200:
        return
    corps = corps.replace(b"END:VEVENT", b"COMMENT:vu par un autre client\r\nEND:VEVENT", 1)
    entetes["Content-Type"] = "text/calendar; charset=utf-8"
    requete("PUT", chemin, entetes, corps)


class Relais(http.server.BaseHTTPRequestHandler):
    def relayer(self):
        longueur = int(self.headers.get("Content-Length") or 0)
        corps = self.rfile.read(longueur) if longueur else None
        if self.command == "PUT" and self.headers.get("If-Match"):
            with verrou:
                changer = maniere == "conflit-toujours" or (
                    maniere == "conflit-une-fois" and self.path not in deja_changes)
                deja_changes.add(self.path)
            if changer:
                changer_comme_un_autre_client(self.path, self.headers.get("Authorization"))
        if self.command == "PUT" and maniere == "lent":
            time.sleep(0.2)
        entetes = {k: v for k, v in self.headers.items() if k.lower() != "content-length"}
        statut, reponse_entetes, reponse = requete(self.command, self.path, entetes, corps)
        # Counted before it is answered: the client may be gone by then.
        with verrou, open(journal, "a", encoding="utf-8") as sortie:
            condition = ("If-Match" if self.headers.get("If-Match") else
                         "If-None-Match" if self.headers.get("If-None-Match") else "")
            sortie.write(f"{self.command} {self.path} {statut} {condition}\n")
        self.send_response(statut)
        for nom, valeur in reponse_entetes:
            if nom.lower() not in ("content-length", "connection", "transfer-encoding",
                                   "date", "server"):
                self.send_header(nom, valeur)
        self.send_header("Content-Length", str(len(reponse)))
        self.end_headers()
        self.wfile.write(reponse)

    def log_message(self, *arguments):
        pass


for methode in ("GET", "PUT", "DELETE", "PROPFIND", "REPORT", "MKCALENDAR", "OPTIONS", "HEAD"):
    setattr(Relais, "do_" + methode, Relais.relayer)

serveur = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Relais)
print(serveur.server_address[1], flush=True)
serveur.serve_forever()
