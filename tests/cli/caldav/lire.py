"""The calendar as a phone reads it, through python3-caldav (not our code):
each event, then the occurrences of one month as a range query expands them.

lire.py URL UTILISATEUR MOT_DE_PASSE ANNEE MOIS
One line per event: "evenement<TAB>UID<TAB>DTSTART<TAB>SUMMARY", sorted by
UID; then one per occurrence: "occurrence<TAB>DATE<TAB>SUMMARY", by date."""

import datetime
import sys

import caldav

url, utilisateur, mot_de_passe, annee, mois = sys.argv[1:6]
annee, mois = int(annee), int(mois)
client = caldav.DAVClient(url, username=utilisateur, password=mot_de_passe)
calendrier = caldav.Calendar(client=client, url=url)

lignes = []
for evenement in calendrier.events():
    vevent = evenement.vobject_instance.vevent
    lignes.append((vevent.uid.value, vevent.dtstart.value.isoformat(), vevent.summary.value))
for uid, debut, resume in sorted(lignes):
    print(f"evenement\t{uid}\t{debut}\t{resume}")

debut = datetime.datetime(annee, mois, 1)
fin = datetime.datetime(annee + (mois == 12), mois % 12 + 1, 1)
occurrences = []
for evenement in calendrier.date_search(start=debut, end=fin, expand=True):
    for vevent in evenement.vobject_instance.vevent_list:
        occurrences.append((vevent.dtstart.value.isoformat(), vevent.summary.value))
for jour, resume in sorted(occurrences):
    print(f"occurrence\t{jour}\t{resume}")
