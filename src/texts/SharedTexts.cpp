// The built-in French wording of each shared text, one line per text:
// VELLUMRY_TEXT(name, "French wording"). English and German wordings live
// in lang/en.tsv and lang/de.tsv under the key "Languages." + name.
//
// The wording is exact: typographic apostrophes (’), the ellipsis character
// (…), the no-break space (\u00A0) and full stops are kept as the program
// shows them; a line break inside a text is a single carriage return (\r).

#include "texts/SharedTexts.h"

#include "texts/Languages.h"

// Menu bar captions
VELLUMRY_TEXT(Cons_About, "A propos de Tervox Vellumry")
VELLUMRY_TEXT(Cons_Backup, "Backup...")
VELLUMRY_TEXT(Cons_Close, "Fermer")
VELLUMRY_TEXT(Cons_Copy, "Copier")
VELLUMRY_TEXT(Cons_Cut, "Couper")
VELLUMRY_TEXT(Cons_EditM, "Édition")
VELLUMRY_TEXT(Cons_Help, "Aide")
VELLUMRY_TEXT(Cons_HelpItem, "Guide de l’utilisateur")
VELLUMRY_TEXT(Cons_Preferences, "Préférences...")
VELLUMRY_TEXT(Cons_PrintHTML, "Imprimer la liste via HTML")
VELLUMRY_TEXT(Cons_Quit, "Quitter")
VELLUMRY_TEXT(Cons_ResetMSG, "Afficher tous les messages")
VELLUMRY_TEXT(Cons_Restore, "Restore...")
VELLUMRY_TEXT(Cons_Sync, "Synchroniser...")
VELLUMRY_TEXT(Cons_WebSite, "Tervox Software sur le Web")
VELLUMRY_TEXT(Cons_WindowDock, "Minimiser")
VELLUMRY_TEXT(Cons_WindowFullScreenOn, "Activer le mode plein écran")
VELLUMRY_TEXT(Cons_WindowM, "Fenêtre")
VELLUMRY_TEXT(Cons_WindowZoom, "Réduire/agrandir")

// Answers and common commands
VELLUMRY_TEXT(Cons_Yes, "Oui")
VELLUMRY_TEXT(Cons_NO, "Non")
VELLUMRY_TEXT(Cons_Cancel, "Annuler")
VELLUMRY_TEXT(Cons_Display, "Afficher")
VELLUMRY_TEXT(Cons_Delete, "Supprimer")

// Database messages
VELLUMRY_TEXT(Cons_Error, "L'erreur suivante s'est produite lors de la dernière opération:")

// Main window toolbar
VELLUMRY_TEXT(Cons_Action, "Action")
VELLUMRY_TEXT(Cons_Presentation, "Présentation")
VELLUMRY_TEXT(Cons_Share, "Partager")
VELLUMRY_TEXT(Cons_Search, "Recherche")
VELLUMRY_TEXT(Cons_IconAndText, "Icône et texte")
VELLUMRY_TEXT(Cons_IconOnly, "Icône seulement")
VELLUMRY_TEXT(Cons_RenameDB, "Renommer la base de données actuelle")
VELLUMRY_TEXT(Cons_ShowInFinder, "Afficher dans le gestionnaire de fichiers")

// Status line, page counter, search menu and currency totals
VELLUMRY_TEXT(Cons_Page, "Document")
VELLUMRY_TEXT(Cons_Selected, "Sélectionné $$ entrée pour un total de")
VELLUMRY_TEXT(Cons_Selecteds, "Sélectionné $$ entrées pour un total de")
VELLUMRY_TEXT(Cons_PressESC, "Appuyez sur ESC pour revenir à la liste complète")
VELLUMRY_TEXT(Cons_SearchAll, "Recherche sur tout le contenu du document")
VELLUMRY_TEXT(Cons_SearchMetaData, "Recherche dans les métadonnées du document")
VELLUMRY_TEXT(Cons_SearchAlsoFindIn, "Egalement trouvé dans")
VELLUMRY_TEXT(Cons_TotalUSD, "Total en USD")
VELLUMRY_TEXT(Cons_CurrenciesValue, "Valeur dans les différentes devises")

// Entry page
VELLUMRY_TEXT(Cons_AddInvoice, "Ajouter une facture")
VELLUMRY_TEXT(Cons_AddScanFile, "Ajouter un fichier numérisé")
VELLUMRY_TEXT(Cons_IsWarranty, "Garantie")
VELLUMRY_TEXT(Cons_OpenScan, "Numériser")
VELLUMRY_TEXT(Cons_Save, "Sauvegarder")
VELLUMRY_TEXT(Cons_SaveInfo, "Veuillez compléter tous les champs")
VELLUMRY_TEXT(Cons_Type, "Type")
VELLUMRY_TEXT(Cons_WarrantyTime, "Durée")
VELLUMRY_TEXT(Cons_SaveNoFile, "Sauvegarder sans fichier")
VELLUMRY_TEXT(Cons_ShowScanPath, "Affiche le dossier des fichiers numérisés")

// Field captions, categories and tags
VELLUMRY_TEXT(Cons_Category, "Catégorie")
VELLUMRY_TEXT(Cons_Date, "Date")
VELLUMRY_TEXT(Cons_Reference, "Libellé")
VELLUMRY_TEXT(Cons_Tags, "Tags")
VELLUMRY_TEXT(Cons_DelCategory, "Supprimer la catégorie")
VELLUMRY_TEXT(Cons_RenameField, "Renommer ce champ")

// Language code
VELLUMRY_TEXT(Cons_Lang, "FR")

// Source-list rows and date filters
VELLUMRY_TEXT(Cons_Database, "Base de données")
VELLUMRY_TEXT(Cons_AllData, "Toutes les données")
VELLUMRY_TEXT(Cons_Categories, "Catégories")
VELLUMRY_TEXT(Cons_IsWarranties, "Garanties")
VELLUMRY_TEXT(Cons_IsInWarranty, "Encore sous garantie")
VELLUMRY_TEXT(Cons_IsNoWarranty, "Fin de la garantie")
VELLUMRY_TEXT(Cons_Contracts, "Contrats")
VELLUMRY_TEXT(Cons_Trash, "Corbeille")
VELLUMRY_TEXT(Cons_TimeLimit, "Filtrer par date")
VELLUMRY_TEXT(Cons_AllTime, "Toutes les dates")
VELLUMRY_TEXT(Cons_ActualYear, "Année en cours")
VELLUMRY_TEXT(Cons_OnlyYear, "Toute l'année")
VELLUMRY_TEXT(Cons_TwelveMonth, "12 derniers mois")
VELLUMRY_TEXT(Cons_LastMonth, "Dernier mois")
VELLUMRY_TEXT(Cons_ActualMonth, "Mois en cours")

// Contract states and document fields
VELLUMRY_TEXT(Cons_Ongoing, "En cours")
VELLUMRY_TEXT(Cons_OngoingUntil, "En cours jusqu'au")
VELLUMRY_TEXT(Cons_ToCancel, "À résilier avant le")
VELLUMRY_TEXT(Cons_Expired, "Expiré")
VELLUMRY_TEXT(Cons_WarrantyEnd, "Fin de garantie")
VELLUMRY_TEXT(Cons_TypeDoc, "Type de documents")

// Source-list menus and the drag label
VELLUMRY_TEXT(Cons_Rename, "Renommer")
VELLUMRY_TEXT(Cons_ColorChoice, "Choix de la couleur")
VELLUMRY_TEXT(Cons_Color, "Couleur")
VELLUMRY_TEXT(Cons_Grayscale, "Niveaux de gris")
VELLUMRY_TEXT(Cons_CreateSubfolders, "Créer des sous-dossiers par")
VELLUMRY_TEXT(Cons_None, "Aucun")
VELLUMRY_TEXT(Cons_UseForTotal, "Additionner les montants de ce dossier")
VELLUMRY_TEXT(Cons_AddFolder, "Ajouter un nouveau dossier")
VELLUMRY_TEXT(Cons_DelFolder, "Supprimer ce dossier")
VELLUMRY_TEXT(Cons_NoDelFolder, "Supprimer un dossier non vide?")
VELLUMRY_TEXT(Cons_DelTag, "Supprimer ce TAG...")
VELLUMRY_TEXT(Cons_EmptyTrash, "Vider la corbeille")
VELLUMRY_TEXT(Cons_MoveTo, "Déplacez la sélection vers")
VELLUMRY_TEXT(Cons_ChangeCategorie, "Changer pour la catégorie")
VELLUMRY_TEXT(Cons_AddTag, "Ajouter le TAG")
VELLUMRY_TEXT(Cons_MoveToTrash, "Déplacez la sélection à la corbeille")
VELLUMRY_TEXT(Cons_Confirm, "Voulez-vous réellement")

// The book sheet and the book messages
VELLUMRY_TEXT(Cons_AddFolderText, "Entrez le nom de votre nouveau dossier et attribuez un thème de couleur à celui-ci.")
VELLUMRY_TEXT(Cons_NewFolder, "Nouveau dossier")
VELLUMRY_TEXT(Cons_RenameFolder, "Renommer le dossier")
VELLUMRY_TEXT(Cons_Name, "Nom")
VELLUMRY_TEXT(Cons_NameError, "ATTENTION: ce nom est déjà attribué !")
VELLUMRY_TEXT(Cons_ConfirmDelFolder, "Voulez-vous réellement supprimer ce dossier?")
VELLUMRY_TEXT(Cons_ConfirmDelFolderMsg, "Ce dossier est vide et sera immédiatement supprimé. Vous pouvez recréer un nouveau dossier à tout moment.")
VELLUMRY_TEXT(Cons_NoDelFolderMsg, "Le dossier doit être vide avant de pouvoir le supprimer. Vous devez déplacer tous les documents dans un autre dossier (ou les effacer) pour supprimer ce dossier.")

// Delete, trash, restore and merge questions
VELLUMRY_TEXT(Cons_Caution, "ATTENTION: Cette action est irréversible !")
VELLUMRY_TEXT(Cons_ConfirmDel, "Voulez-vous réellement supprimer cet enregistrement?")
VELLUMRY_TEXT(Cons_ConfirmDelAll, "Voulez-vous réellement supprimer les $$ enregistrements sélectionnés ?")
VELLUMRY_TEXT(Cons_ConfirmDelText, "Le fichier sera déplacé dans la corbeille.")
VELLUMRY_TEXT(Cons_ConfirmDelTextAll, "Les fichiers seront déplacés dans la corbeille.")
VELLUMRY_TEXT(Cons_ConfirmDelFromTrash, "Voulez-vous réellement supprimer ce fichier de la corbeille?")
VELLUMRY_TEXT(Cons_ConfirmDelAllFromTrash, "Voulez-vous réellement supprimer ces fichiers de la corbeille?")
VELLUMRY_TEXT(Cons_ConfirmDelTrash, "Voulez-vous réellement vider la corbeille?")
VELLUMRY_TEXT(Cons_ConfirmGroup, "Voulez-vous réellement regrouper les $$ enregistrements sélectionnés ?")
VELLUMRY_TEXT(Cons_ConfirmGroupText, "Les documents seront joints au premier enregistrement de la sélection.")

// Document-list commands and menu-bar captions
VELLUMRY_TEXT(Cons_RecoverTrash, "Rétablir")
VELLUMRY_TEXT(Cons_DelFromTrash, "Supprimer définitivement")
VELLUMRY_TEXT(Cons_CopyField, "Copier le contenu des champs")
VELLUMRY_TEXT(Cons_OpenInPreview, "Ouvrir le document")
VELLUMRY_TEXT(Cons_CopySelectedData, "Copier les données sélectionnées")
VELLUMRY_TEXT(Cons_Print, "Imprimer")
VELLUMRY_TEXT(Cons_Export, "Exporter…")
VELLUMRY_TEXT(Cons_CopyTo, "Ajouter les éléments sélectionnés dans")
VELLUMRY_TEXT(Cons_CopyToOK, "Les données ont été copiées avec succès.")
VELLUMRY_TEXT(Cons_Group, "Regrouper les documents sélectionnés dans 1 enregistrement")
VELLUMRY_TEXT(Cons_HideColumn, "Masquer la colonne $$")
VELLUMRY_TEXT(Cons_AddToDB, "Ajouter")

// Tag texts
VELLUMRY_TEXT(Cons_ConfirmDelTAG, "Voulez-vous réellement supprimer ce TAG?")
VELLUMRY_TEXT(Cons_ConfirmDelTAGMsg, "Ce TAG sera supprimé de tous les documents!")
VELLUMRY_TEXT(Cons_TagsSelection, "Sélection des tags")
VELLUMRY_TEXT(Cons_TagsSelInfo, "Activer / désactiver les tags pour les documents sélectionnés")
VELLUMRY_TEXT(Cons_Apply, "Appliquer")

// Entry form: title, field captions, units and menus
VELLUMRY_TEXT(Cons_AddIn, "Ajouter dans")
VELLUMRY_TEXT(Cons_Edit, "Modifier")
VELLUMRY_TEXT(Cons_Company, "Fournisseur")
VELLUMRY_TEXT(Cons_Amount, "Montant")
VELLUMRY_TEXT(Cons_Contract, "Contrat")
VELLUMRY_TEXT(Cons_Detail, "Détail")
VELLUMRY_TEXT(Cons_Month, "mois")
VELLUMRY_TEXT(Cons_Years, "ans")
VELLUMRY_TEXT(Cons_Undetermined, "Indéterminée")
VELLUMRY_TEXT(Cons_Paste, "Coller")
VELLUMRY_TEXT(Cons_Other, "Autres")

// Filing questions
VELLUMRY_TEXT(Cons_CancelAdd, "Les modifications n'ont pas été enregistrées.")
VELLUMRY_TEXT(Cons_CancelAddMsg, "Souhaitez-vous enregistrer ces données?")
VELLUMRY_TEXT(Cons_Duplicate, "Un enregistrement identique semble déjà exister.")
VELLUMRY_TEXT(Cons_DuplicateInfo, "Voulez-vous sauvegarder ces données?")

// Page list, text extraction and file messages
VELLUMRY_TEXT(Cons_Select, "Sélectionner")
VELLUMRY_TEXT(Cons_SelectAll, "Tout sélectionner")
VELLUMRY_TEXT(Cons_SelectNone, "Tout désélectionner")
VELLUMRY_TEXT(Cons_DeleteFile, "Déplacez le fichier à la corbeille")
VELLUMRY_TEXT(Cons_RemoveFromList, "Supprimer de la liste")
VELLUMRY_TEXT(Cons_ShowOCRdata, "Afficher les données OCR")
VELLUMRY_TEXT(Cons_ReAnalyze, "Réanalyser les données")
VELLUMRY_TEXT(Cons_DataAnalysis, "Analyse des données")
VELLUMRY_TEXT(Cons_DataAnalysisMsg, "Cette fonction analyse les données OCR (si disponible) à partir du fichier PDF sélectionné et y recherche les $$ déjà enregistrés. Si un $$ est trouvé, les champs Type, ## et $$ seront remplis avec les dernières données trouvées pour ce $$.")
VELLUMRY_TEXT(Cons_RemoveError, "Le fichier n'a pas pu être supprimé, veuillez vérifier qu'il n'est pas ouvert dans une autre application.")
VELLUMRY_TEXT(Cons_AccessError, "Le dossier des documents numérisés ne peut pas être lu")
VELLUMRY_TEXT(Cons_AccessErrorMsg, "xxx n'a pas pu lire le dossier des documents numérisés «\u00A0$$\u00A0» choisi dans les préférences. ##")

// Preview pane and its data sheet
VELLUMRY_TEXT(Cons_Preview, "Aperçu")
VELLUMRY_TEXT(Cons_DocDetail, "Détails sur le document")
VELLUMRY_TEXT(Cons_LastChange, "Dernière modification")
VELLUMRY_TEXT(Cons_Folder, "Dossier")
VELLUMRY_TEXT(Cons_File, "Fichier")
VELLUMRY_TEXT(Cons_NoFile, "Aucun fichier attribué")
VELLUMRY_TEXT(Cons_Document, "Document")
VELLUMRY_TEXT(Cons_ShowDoc, "Afficher le document")
VELLUMRY_TEXT(Cons_ShowData, "Afficher les données")
VELLUMRY_TEXT(Cons_AutoResizing, "Redimensionnement automatique")
VELLUMRY_TEXT(Cons_ManualResizing, "Redimensionnement manuel")
VELLUMRY_TEXT(Cons_HidePreview, "Masquer l'aperçu")
VELLUMRY_TEXT(Cons_ShowPreview, "Afficher l'aperçu")

// Sharing, mail, drag-out, the printed list and the status line
VELLUMRY_TEXT(Cons_SendByMail, "Envoyer par email")
VELLUMRY_TEXT(Cons_ShowZip, "Créer un fichier zip et l'afficher dans le gestionnaire de fichiers")
VELLUMRY_TEXT(Cons_MailError, "Assurez-vous que le client de messagerie sélectionné dans les préférences est installé sur votre système.")
VELLUMRY_TEXT(Cons_EmailSubject, "Nouveaux documents envoyés depuis Tervox Vellumry")
VELLUMRY_TEXT(Cons_DragExport, "Exportation par Drag & Drop:")
VELLUMRY_TEXT(Cons_DragExportMsg, "Veuillez utiliser la fonction [Exporter] pour exporter un grand nombre de documents.")
VELLUMRY_TEXT(Cons_PrintCriteria, "Liste des documents selon les critères suivants :")
VELLUMRY_TEXT(Cons_PrintedOn, "Fichier créé le")
VELLUMRY_TEXT(Cons_Found, "Trouvé $$ entrée pour un total de")
VELLUMRY_TEXT(Cons_Founds, "Trouvé $$ entrées pour un total de")

// Export
VELLUMRY_TEXT(Cons_PersoExport, "Créez votre propre nom de fichier avec les commandes de substitution suivantes\u00A0: #SU, #RF, #FN, #FO ou la date du document avec #DD, #MM, #YY et #YYYY.")

// Database files, copying and synchronisation
VELLUMRY_TEXT(Cons_CreateNewDB, "Créer une nouvelle base de données")
VELLUMRY_TEXT(Cons_DefaultPath, "Emplacement par défaut")
VELLUMRY_TEXT(Cons_VersError, "Version error: Veuillez ouvrir la base de données de déstination afin de la mettre à jour.")
VELLUMRY_TEXT(Cons_Version, "Version")
VELLUMRY_TEXT(Cons_Size, "Taille")
VELLUMRY_TEXT(Cons_TotalItems, "Entrées")
VELLUMRY_TEXT(Cons_Location, "Emplacement")
VELLUMRY_TEXT(Cons_Documents, "Documents")
VELLUMRY_TEXT(Cons_RestoreError1, "le fichier sélectionné ne correspond pas à une base de données 'Tervox Vellumry’. Veuillez sélectionner un fichier créé à partir de la commande 'Backup'.")

// Preferences
VELLUMRY_TEXT(Cons_DoubleClick, "Double-cliquez sur un document")
VELLUMRY_TEXT(Cons_ListHeader, "En-tête de liste")
VELLUMRY_TEXT(Cons_ShowDBName, "Afficher le nom de la base de données")
VELLUMRY_TEXT(Cons_DateDisplay, "Affichage de la date")
VELLUMRY_TEXT(Cons_Use4Digits, "Utilisez 4 chiffres pour l'année")
VELLUMRY_TEXT(Cons_AddDocument, "Ajouter un document")
VELLUMRY_TEXT(Cons_KeepEnteredData, "Conserver les données saisies")
VELLUMRY_TEXT(Cons_UseSystemShare, "Utiliser le partage système")
VELLUMRY_TEXT(Cons_DocIndex, "Reindexer tous les documents pdf")
VELLUMRY_TEXT(Cons_DBIndexTitle, "Indexation de la base de données.")
VELLUMRY_TEXT(Cons_DBIndexOK, "L'indexation a été effectuée avec succès.")
